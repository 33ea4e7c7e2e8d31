// Exports one host cell as a vendor component: its electrical part becomes the map file, every
// exportable symbol a vendor symbol written through OrvexWriter.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KxString.h"
#include "OrvexDatatype.h"
#include "OrvexExport.h"
#include "TqDbObjectVisitor.h"

class KxFileOutputStream;
class KxHashTableString;
class KxListOb;
class OrvexWriter;
class TqArc;
class TqCell;
class TqDisplayAttrSymbolPort;
class TqFunction;
class TqPartElectrical;
class TqLibDMPI;
class TqPort;
class TqPortMap;
class TqProperty;
class TqSymbol;

class ORVEX_API OrvexWriterVisitor : public TqDbObjectVisitor {
 public:
  // The output directory, the names, api and given are borrowed and must outlive the visitor.
  OrvexWriterVisitor(KxString *output, KxString *library, KxString *cellText, KxString *part,
                     TqLibDMPI *api, KxStatus *given);
  // Releases the writer, which releases the symbol library for the whole process.
  ~OrvexWriterVisitor() override;
  // A copy would share the writer, the tables and the map file with its original.
  OrvexWriterVisitor(const OrvexWriterVisitor &) = delete;
  OrvexWriterVisitor &operator=(const OrvexWriterVisitor &) = delete;

  KxString *getClassName() const override;

  KxStatus *visitTqAlias(TqAlias *alias) override;
  KxStatus *visitTqPartElectrical(TqPartElectrical *part) override;
  KxStatus *visitTqPortBundled(TqPortBundled *port) override;
  KxStatus *visitTqPortMapBundled(TqPortMapBundled *portMap) override;
  KxStatus *visitTqPortMapReference(TqPortMapReference *portMap) override;
  KxStatus *visitTqPortReference(TqPortReference *port) override;
  KxStatus *visitTqSymbol(TqSymbol *symbol) override;
  KxStatus *visitTqArc(TqArc *arc) override;
  KxStatus *visitTqBitmap(TqBitmap *bitmap) override;
  KxStatus *visitTqCommentText(TqCommentText *text) override;
  KxStatus *visitTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *attr) override;
  KxStatus *visitTqLine2D(TqLine2D *line) override;
  KxStatus *visitTqPolygon(TqPolygon *polygon) override;
  KxStatus *visitTqPolyLine(TqPolyLine *polyLine) override;
  KxStatus *visitTqRectangle(TqRectangle *rectangle) override;
  KxStatus *visitStartTqAlias(TqAlias *alias) override;
  KxStatus *visitStartTqFunction(TqFunction *function) override;
  KxStatus *visitStartTqPartElectrical(TqPartElectrical *part) override;
  KxStatus *visitStartTqPortBundled(TqPortBundled *port) override;
  KxStatus *visitStartTqPortMapBundled(TqPortMapBundled *portMap) override;
  KxStatus *visitStartTqPortMapReference(TqPortMapReference *portMap) override;
  KxStatus *visitStartTqPortReference(TqPortReference *port) override;
  KxStatus *visitStartTqSymbol(TqSymbol *symbol) override;
  KxStatus *visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *attr) override;
  KxStatus *visitStartTqPinShape(TqPinShape *shape) override;

  // Writes the map file, then every exportable symbol of the cell. Returns given, marked failed
  // when the export was refused or stopped.
  virtual KxStatus *write(KxStatus *given);
  // What the last write put in place, each file once the writes said it was whole at its name:
  // the map file's path (empty when none), and the vendor names of the symbols whose files the
  // symbol library wrote, in the order written. What a caller counts as written.
  const KxString &getMapFileWritten() const { return mapFileWritten; }
  const std::vector<KxString> &getSymbolsWritten() const { return symbolsWritten; }

  void setSymbolIndex(int index) { symbolIndex = index; }

  // The vendor pin-type texts of a host pin-type id ("PINTYPE", then the host's own name);
  // false for an id without a row.
  static bool getPinTypeRow(int pinTypeId, const char *&mentorType, const char *&hostType);
  // A scalar or bus port's name as written on its vendor pin.
  static KxString getScalarPinName(const TqPort &port);
  static KxString getBusPinName(const TqPort &port);
  // The vendor name a symbol is written under: its "KTR_MENTOR_SYM_NAME", else its own name.
  static KxString getMentorSymbolName(TqSymbol &symbol);
  // Whether the export writes the symbol at all (comment and fixed-size bodies are left out).
  static bool isExportable(TqSymbol &symbol);
  // Why the export leaves the symbol out, or null when it writes it.
  static const char *getLeftOutReason(TqSymbol &symbol);

 private:
  void copyProps(TqProperty *property, OrvexDatatype::MgcDDPPropertyInfo &record);
  // The port's pin: its name property, its own properties, then its pin type.
  void writePin(TqPort *port, bool bus);
  // The label attributes of a port's display attribute.
  void setPortLabel(const TqDisplayAttrSymbolPort &attr, OrvexDatatype::MgcDDPPropertyInfo &record);
  // Copies text into a record field, cutting it to the field with a warning.
  void copyText(char (&field)[OrvexDatatype::TextSize], const char *text);
  // A map line; a failed write reports the map file (failMap).
  void writeMapLine(const KxString &line);
  // The map file cannot be written: qlx 390 with its path and the reason on the status, the
  // failure mark, and the unfinished file dropped, so an earlier map file stays whole.
  void failMap();
  // The symbol files, after the map file: given, or a failed status.
  KxStatus *writeSymbols(KxStatus *given);
  // Two written symbols of one vendor name would write one file: such a cell is refused, with
  // a message on given naming both.
  bool hasSharedMentorNames(KxStatus *given);
  // Names the vendor cannot give back: two host names of one symbol's pins, or of the map file's
  // ports or signals, that would come back as one, and map-line names a field cannot hold, refuse
  // the cell with a message on given naming them; a name that would come back as another is
  // written with a warning.
  bool hasNamesTheVendorCannotHold(KxStatus *given);
  // The names written as others, each told once in the order met: host, written, come-back name.
  struct NameChanges {
    void tell(const KxString &host, const KxString &written, const KxString &back);
    std::set<std::string> told;
    std::vector<std::vector<std::string>> found;
  };
  // The steps of hasNamesTheVendorCannotHold: the pins of each written symbol, the map file's
  // ports, and its power, ground and no-connect signals.
  bool hasPinNamesTheVendorCannotHold(KxStatus *given, NameChanges &changes);
  bool hasPortNamesTheVendorCannotHold(TqPartElectrical &part, KxStatus *given,
                                       NameChanges &changes);
  bool hasSignalNamesTheVendorCannotHold(TqPartElectrical &part, KxStatus *given,
                                         NameChanges &changes);
  // A full ellipse, which the vendor cannot hold, as a closed polygon close to it.
  KxStatus *drawEllipse(TqArc &arc, const OrvexDatatype::MgcDDPPolylineInfo &attrs);
  // The name made into a path element, or false when it would leave the output directory.
  static bool isSafePathName(const KxString &name);
  // Sorts the cell's symbols into those written and those left out, before anything is written.
  void sortOutSymbols();
  // The left-out symbol (its place in leftOut) whose port a map line names when no written
  // symbol holds that port, or -1: a map line of such a port would name a pin of no file.
  // The vendor name of a map line's port, in the notation of the written pin holding it.
  KxString getMapPortName(const KxString &host) const;
  int findLeftOutHolder(const KxString &portName) const;
  // Whether an ordinary port map is left out with its symbol; counts it to that symbol.
  bool leavesOut(TqPortMap *portMap);
  // A function whose every port map is left out gets no SYMBOL line either.
  bool isLeftOutWhole(TqFunction &function) const;
  // A pin group the map file cannot hold as it stands is written as the number it begins with,
  // told once per map file.
  void checkPinGroups(TqFunction &function);

  int symbolIndex;
  // The status given at construction: every message and failure mark of the visits goes there.
  KxStatus *callerStatus;
  // What the writer's last call returned, which the visits return in turn.
  KxStatus *lastResult;
  KxString *outputDir;
  KxString *partName;
  KxString *libraryName;
  KxString *cellName;
  TqCell *cell;
  std::unique_ptr<KxFileOutputStream> mapStream;
  std::unique_ptr<KxListOb> globalPortMaps;
  TqLibDMPI *dmpi;
  double gridSize;
  std::unique_ptr<KxHashTableString> registrationNames;
  std::unique_ptr<OrvexWriter> writer;
  KxString mentorSymbolName;  // of the symbol being written, for its warnings
  // The cell's symbols the export writes, and those it leaves out with the map lines of theirs.
  std::vector<TqSymbol *> writtenSymbols;
  std::vector<TqSymbol *> leftOut;
  std::vector<int> leftOutLines;
  // The points of the polygon, polyline or ellipse being written. A record is 64 kB: the visitor
  // makes one with itself and fills it for each graphic in turn, and no two visitors share it.
  std::unique_ptr<OrvexDatatype::MgcDDPPointInfo> points;
  bool pinGroupsTold;  // of the map file being written
  KxString mapFileWritten;
  std::vector<KxString> symbolsWritten;
};
