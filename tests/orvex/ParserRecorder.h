// A driver subclass for the tests: every callback appends a short token to a log, and the
// interesting records are kept for closer checks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexParser.h"

// Turns one run of the driver into data a test can compare: the overridden callbacks append a
// token to log in the order the driver makes them, and some also store the record they were given.
// A test constructs the recorder, calls read and then inspects the public fields, which only grow
// during the run, apart from the last text. Values that belong to the symbol or map line at hand
// are asked of the driver inside its callback. The free function after the class picks message
// texts out of the status of such a run.
class ParserRecorder : public OrvexParser {
 public:
  ParserRecorder(const std::string &containerPath, const std::string &cellName,
                 const std::string &mapPath = std::string(),
                 const std::string &selection = std::string())
      : ParserRecorder(KxString(containerPath.c_str()), KxString(cellName.c_str()),
                       KxString(mapPath.c_str()), KxString(selection.c_str())) {}

  std::vector<std::string> log;
  std::vector<OrvexDatatype::MgcDDPPropertyInfo> symbolProps;
  // Runs parallel to pins: entry i holds the properties of pin i. A pin without properties still
  // adds an empty vector, so the indexes stay in step.
  std::vector<std::vector<OrvexDatatype::MgcDDPPropertyInfo>> pinProps;
  std::vector<OrvexDatatype::MgcDDPPinInfo> pins;
  // Shared by polylines and polygons in callback order; the tokens in log tell which kind an entry
  // came from.
  std::vector<OrvexDatatype::MgcDDPPointInfo> pointLists;
  std::vector<std::string> mapLines;
  std::vector<int> mapLineNumbers;  // each handed-over line's number in its file
  // Per symbol end: the items the driver skipped and the type of the first.
  std::vector<std::pair<int, int>> skipped;
  OrvexDatatype::MgcDDPTextInfo lastText{};

 protected:
  void processCell(const char *cellName) override { add("cell " + std::string(cellName)); }
  void processSymbol(const char *label, const char *name) override {
    add("symbol " + std::string(label) + " " + name);
  }
  void processSymbolEnd() override {
    // A symbol that is cut short gets no entry, because the driver does not make this callback for
    // it.
    skipped.emplace_back(getSkippedItemCount(), getFirstSkippedItemType());
    add("end");
  }
  void setSymbolSetupInfo(const OrvexDatatype::MgcDDPGridInfoT &,
                          const OrvexDatatype::MgcDDPCoordInfoT &) override {
    add("setup");
  }
  void setSymbolExtent(const OrvexDatatype::MgcDDPExtentT &) override { add("extent"); }
  void setSymbolOrigin(const OrvexDatatype::MgcDDPLocationT &) override { add("origin"); }
  void processSymbolProp(OrvexDatatype::MgcDDPPropertyInfo &property) override {
    symbolProps.push_back(property);
    add("prop");
  }
  void processSymbolPin(OrvexDatatype::MgcDDPPinCompleteInfo &pin) override {
    pins.push_back(pin.pin);
    pinProps.emplace_back(pin.props, pin.props + pin.numProps);
    // Two properties give "pin/2". A null property pointer adds "/null", so a test that expects
    // plain "pin/0" also demands a non-null pointer for a pin with no properties.
    add("pin/" + std::to_string(pin.numProps) + (pin.props != nullptr ? "" : "/null"));
  }
  void processSymbolGfxArc(OrvexDatatype::MgcDDPArcInfo &, OrvexDatatype::MgcDDPPolylineInfo &) override {
    add("arc");
  }
  void processSymbolGfxLine(OrvexDatatype::MgcDDPLocationT &, OrvexDatatype::MgcDDPLocationT &,
                            OrvexDatatype::MgcDDPPolylineInfo &) override {
    add("line");
  }
  void processSymbolGfxPolyLine(OrvexDatatype::MgcDDPPointInfo &points,
                                OrvexDatatype::MgcDDPPolylineInfo &) override {
    pointLists.push_back(points);
    add("polyline");
  }
  void processSymbolGfxPolygon(OrvexDatatype::MgcDDPPointInfo &points,
                               OrvexDatatype::MgcDDPPolygonInfo &) override {
    pointLists.push_back(points);
    add("polygon");
  }
  void processSymbolGfxRectangle(OrvexDatatype::MgcDDPRectInfo &) override { add("rect"); }
  void processSymbolGfxText(OrvexDatatype::MgcDDPTextInfo &text) override {
    lastText = text;
    add("text");
  }
  void processSymbolGfxDot(OrvexDatatype::MgcDDPLocationT &, OrvexDatatype::MgcDDPDotInfoT &) override {
    add("dot");
  }
  void processSymbolGfxCircle(OrvexDatatype::MgcDDPCircleInfo &,
                              OrvexDatatype::MgcDDPPolygonInfo &) override {
    add("circle");
  }
  void processMapFileStart() override { add("mapstart"); }
  void processMapFileSymbolLine(KxString &line) override { addLine("mapsymbol", line); }
  void processMapFilePinLine(KxString &line) override { addLine("mappin", line); }
  void processMapFilePinsetLine(KxString &line) override { addLine("mappinset", line); }
  void processMapFilePowerLine(KxString &line) override { addLine("mappower", line); }
  void processMapFileEnd() override { add("mapend"); }

 private:
  // The base takes pointers, so the strings arrive by value to have addresses. These parameters
  // end with the construction, and the addresses are good only until then.
  ParserRecorder(KxString containerPath, KxString cellName, KxString mapPath, KxString selection)
      : OrvexParser(&containerPath, &cellName, &mapPath, &selection) {}

  void add(const std::string &token) { log.push_back(token); }
  void addLine(const std::string &kind, const KxString &line) {
    mapLines.push_back(kind + " " + line.c_str());
    // Pushed together with the line, so entry i here is the number of mapLines[i].
    mapLineNumbers.push_back(getMapLineNumber());
    add(kind);
  }
};

// The messages of a status with the given number, as texts of their first argument.
inline std::vector<std::string> messageArgs(const KxStatus &status, const char *number) {
  std::vector<std::string> found;
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    if (message->getGroup() == "qlx" && message->getNumber() == number) {
      const KxString *arg = message->getArg(0);
      // A message without a first argument still adds an empty text, so the size of the result
      // equals the number of matching messages.
      found.push_back(arg != nullptr ? arg->c_str() : "");
    }
  }
  return found;
}
