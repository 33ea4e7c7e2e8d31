// The fixed skeleton of every read job: walks the symbols of one vendor component, then the lines
// of its map file, and hands every piece to a protected callback in a fixed order. The base
// callbacks show a trace line on the host's message sink or do nothing; importers and reports
// override them.
#pragma once

#include <cstdint>
#include <memory>

#include "KxListOb.h"
#include "KxParser.h"
#include "KxString.h"
#include "OrvexDatatype.h"
#include "OrvexExport.h"

class KxStatus;
class KxTableEx;
class OrvexReader;
class TqLibrary;

class ORVEX_API OrvexParser : public KxParser {
 public:
  OrvexParser();
  // container and cell must be given (they may be empty); mapFile and selection may be null.
  OrvexParser(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
              KxString *selection);
  ~OrvexParser() override;
  OrvexParser(const OrvexParser &) = delete;
  OrvexParser &operator=(const OrvexParser &) = delete;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

  KxStatus *init(KxStatus *status) override;
  // Cell, then the symbols, then the map file; returns status.
  KxStatus *read(KxStatus *status) override;
  KxStatus *close(KxStatus *status) override;

 protected:
  virtual void processCell(const char *cellName);
  virtual void processLibrary(TqLibrary *library);
  virtual void processSymbol(const char *label, const char *mentorName);
  virtual void processSymbolEnd();
  virtual void setSymbolExtent(const OrvexDatatype::MgcDDPExtentT &extent);
  virtual void setSymbolOrigin(const OrvexDatatype::MgcDDPLocationT &origin);
  virtual void setSymbolSetupInfo(const OrvexDatatype::MgcDDPGridInfoT &grid,
                                  const OrvexDatatype::MgcDDPCoordInfoT &coord);
  // The property array is the driver's and lives only during the call.
  virtual void processSymbolPin(OrvexDatatype::MgcDDPPinCompleteInfo &pin);
  virtual void processSymbolProp(OrvexDatatype::MgcDDPPropertyInfo &property);
  virtual void processSymbolGfxArc(OrvexDatatype::MgcDDPArcInfo &arc,
                                   OrvexDatatype::MgcDDPPolylineInfo &attrs);
  virtual void processSymbolGfxLine(OrvexDatatype::MgcDDPLocationT &start,
                                    OrvexDatatype::MgcDDPLocationT &end,
                                    OrvexDatatype::MgcDDPPolylineInfo &attrs);
  virtual void processSymbolGfxPolyLine(OrvexDatatype::MgcDDPPointInfo &points,
                                        OrvexDatatype::MgcDDPPolylineInfo &attrs);
  virtual void processSymbolGfxPolygon(OrvexDatatype::MgcDDPPointInfo &points,
                                       OrvexDatatype::MgcDDPPolygonInfo &attrs);
  virtual void processSymbolGfxRectangle(OrvexDatatype::MgcDDPRectInfo &rect);
  virtual void processSymbolGfxText(OrvexDatatype::MgcDDPTextInfo &text);
  virtual void processSymbolGfxDot(OrvexDatatype::MgcDDPLocationT &location,
                                   OrvexDatatype::MgcDDPDotInfoT &dot);
  virtual void processSymbolGfxCircle(OrvexDatatype::MgcDDPCircleInfo &circle,
                                      OrvexDatatype::MgcDDPPolygonInfo &attrs);
  virtual void processMapFileStart();
  virtual void processMapFileSymbolLine(KxString &line);
  virtual void processMapFilePinLine(KxString &line);
  virtual void processMapFilePinsetLine(KxString &line);
  virtual void processMapFilePowerLine(KxString &line);
  virtual void processMapFileEnd();
  // The status of the read in progress (null outside one), for warnings the callbacks give.
  KxStatus *getReadStatus() const { return readStatus; }
  // The map file being read and the number of the line handed over last (from 1), so that a
  // callback's warning can name its place.
  const KxString &getMapPath() const { return openMapPath; }
  int getMapLineNumber() const { return mapLinesRead; }
  // Items of the symbol being read that the records know no kind of (an item type other than a
  // pin or graphics, a graphic type other than the eight): the driver skips them, counted here
  // for processSymbolEnd, with the type of the first.
  int getSkippedItemCount() const { return skippedItems; }
  int getFirstSkippedItemType() const { return firstSkippedType; }

 public:
  // Reads a component catalog into table; uses no other member of the parser.
  virtual KxTableEx *readCatalog(KxStatus *status, KxTableEx *table, const KxString &catalogPath,
                                 const unsigned long &pathType, const unsigned long &openOption);

 private:
  KxStatus *readSymbols(KxStatus *status);
  KxStatus *readMap(KxStatus *status);
  void readPin(KxStatus *status);
  void readGraphics(KxStatus *status);
  // An item or graphic of a kind the records do not know: counted.
  void skipItem(int type);
  // Fields past those a PIN or POWER line holds are read past: told once per kind and map file.
  void checkFieldCount(KxStatus *status, const KxString &line, bool pinLine);
  static void getSymbolListFromSymbolNames(const KxString &names, KxListOb &list);
  static const char *getPropValSeparator();

  std::unique_ptr<OrvexReader> reader;
  KxString container;
  KxString cell;
  KxString mapFile;
  KxString symbolSelection;
  KxListOb selectedSymbols;
  std::int32_t symbolCount;
  KxStatus *readStatus;
  KxString openMapPath;
  int mapLinesRead = 0;
  int skippedItems = 0;
  int firstSkippedType = 0;
  bool extraPinFieldsTold = false;
  bool extraPowerFieldsTold = false;
};
