// The system's import of one component into a data model of the caller's that nothing saves,
// keeping what `orvex check` judges: each symbol's pins with their names and places, the map
// lines as the driver hands them over, and every message of the read and of the host with the
// item being read or imported when it came. The host's own verdicts (a second port of one name, a
// map line naming no port of the cell) so come from the host, not from a copy of its rules.
#pragma once

#include <string>
#include <vector>

#include "OrvexToDM.h"

class KxStatus;
class TqLibDMPI;
class TqPort;
class TqSymbol;

class CheckingImporter : public OrvexToDM {
 public:
  struct Pin {
    std::string handle;
    double x = 0.0;
    double y = 0.0;
    bool named = false;  // has a "PIN" property (the import drops a pin without one)
    std::string name;    // the value of its first "PIN" property
    std::vector<std::string> propertyNames;
    bool typed = false;  // has a "PINTYPE" property: the vendor's pin type
    std::string type;
    bool typeOverridden = false;  // has "KTR_MENTOR_SYM_PORT_TYPE": a host pin type, which wins
    std::string hostType;
    // Names of the properties (or "handle") holding a text as long as a record keeps: where a
    // cut text of the pin is.
    std::vector<std::string> fullTexts;
    TqPort *port = nullptr;  // the host's port made of it; null when the host made none
    int order = 0;           // place among the items read, as Message::order
  };

  struct Symbol {
    std::string name;  // the vendor name, the symbol file's name without .sym.json
    double unitsPerGrid = 0.0;
    std::vector<Pin> pins;
    TqSymbol *hostSymbol = nullptr;
  };

  enum class LineKind { Symbol, Pin, Pinset, Power };
  struct MapLine {
    std::string text;  // as the driver handed it over
    LineKind kind = LineKind::Symbol;
  };

  // A message of the read's status or of the data model's, with the item it came with.
  struct Message {
    std::string group;
    std::string number;
    std::string text;
    std::vector<std::string> args;
    bool fromHost = false;  // a refusal of the data model
    int symbol = -1;        // index into getSymbols(); -1 before the first symbol
    int pin = -1;           // index into that symbol's pins; -1 when no pin was being read
    int mapLine = -1;       // index into getMapLines(); -1 when no map line was being read
    std::string item;       // the item being read: "property REF", "text", ...
    int order = 0;          // place of that item among the items read
  };

  // dmpi and status are borrowed; the read runs on status, which the caller keeps for read().
  CheckingImporter(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
                   TqLibDMPI &dmpi, KxStatus &status);
  // The same into library of dmpi (made current, created when absent).
  CheckingImporter(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
                   KxString *library, TqLibDMPI &dmpi, KxStatus &status);

  // Takes the messages left after the read: those of the map file's opening and of its end.
  void finish();

  const std::vector<Symbol> &getSymbols() const { return symbols; }
  const std::vector<MapLine> &getMapLines() const { return mapLines; }
  const std::vector<Message> &getMessages() const { return messages; }
  bool hasMapFile() const { return mapFileRead; }

 protected:
  void processSymbol(const char *label, const char *mentorName) override;
  void processSymbolEnd() override;
  void setSymbolSetupInfo(const OrvexDatatype::MgcDDPGridInfoT &grid,
                          const OrvexDatatype::MgcDDPCoordInfoT &coord) override;
  void processSymbolPin(OrvexDatatype::MgcDDPPinCompleteInfo &pin) override;
  void processSymbolProp(OrvexDatatype::MgcDDPPropertyInfo &property) override;
  void processSymbolGfxArc(OrvexDatatype::MgcDDPArcInfo &arc,
                           OrvexDatatype::MgcDDPPolylineInfo &attrs) override;
  void processSymbolGfxLine(OrvexDatatype::MgcDDPLocationT &start,
                            OrvexDatatype::MgcDDPLocationT &end,
                            OrvexDatatype::MgcDDPPolylineInfo &attrs) override;
  void processSymbolGfxPolyLine(OrvexDatatype::MgcDDPPointInfo &points,
                                OrvexDatatype::MgcDDPPolylineInfo &attrs) override;
  void processSymbolGfxPolygon(OrvexDatatype::MgcDDPPointInfo &points,
                               OrvexDatatype::MgcDDPPolygonInfo &attrs) override;
  void processSymbolGfxRectangle(OrvexDatatype::MgcDDPRectInfo &rect) override;
  void processSymbolGfxText(OrvexDatatype::MgcDDPTextInfo &text) override;
  void processSymbolGfxDot(OrvexDatatype::MgcDDPLocationT &location,
                           OrvexDatatype::MgcDDPDotInfoT &dot) override;
  void processSymbolGfxCircle(OrvexDatatype::MgcDDPCircleInfo &circle,
                              OrvexDatatype::MgcDDPPolygonInfo &attrs) override;
  void processMapFileStart() override;
  void processMapFileSymbolLine(KxString &line) override;
  void processMapFilePinLine(KxString &line) override;
  void processMapFilePinsetLine(KxString &line) override;
  void processMapFilePowerLine(KxString &line) override;

 private:
  // Takes the messages added since the last call, as messages of the item being handled.
  void collect(const std::string &item);
  void collectFrom(const KxStatus &source, int &seen, bool fromHost, const std::string &item);
  void beginItem(int pin, int mapLine);
  void addMapLine(const KxString &line, LineKind kind);
  static bool isFailedOpen(const Message &message);
  static const char *graphicItem(OrvexDatatype::GraphicType kind);

  TqLibDMPI &dmpi;
  KxStatus &readStatus;
  std::vector<Symbol> symbols;
  std::vector<MapLine> mapLines;
  std::vector<Message> messages;
  int readSeen = 0;
  int hostSeen = 0;
  int currentPin = -1;
  int currentMapLine = -1;
  int currentOrder = 0;
  bool mapFileRead = false;
};
