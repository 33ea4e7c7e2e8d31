// The import: the parser driver turning one vendor component into a cell of a host library, with
// its symbols, ports, properties, graphics and, from the map file, its electrical part.
#pragma once

#include <cstdint>
#include <memory>

#include "KxString.h"
#include "OrvexParser.h"

class KxHashTableStr;
class TqCell;
class TqLibDMPI;
class TqLibrary;
class TqPoint2D;
class TqSymbol;

class ORVEX_API OrvexToDM : public OrvexParser {
 public:
  // Has no API object: it cannot import.
  OrvexToDM();
  // Makes library current in api, creating it when absent. api is borrowed.
  OrvexToDM(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
            KxString *library, TqLibDMPI *api, bool importing);
  // The parser owns a reader and this class owns its tables: never shared between importers.
  OrvexToDM(const OrvexToDM &) = delete;
  OrvexToDM &operator=(const OrvexToDM &) = delete;

  ~OrvexToDM() override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  KxStatus *close(KxStatus *status) override;

  // The library looked up at construction (null without one).
  TqLibrary *getLibraryContext() const { return libraryContext; }
  bool getImportFlag() const { return importFlag; }

 protected:
  void processCell(const char *name) override;
  void processLibrary(TqLibrary *library) override;
  void processSymbol(const char *label, const char *mentorName) override;
  void processSymbolEnd() override;
  void setSymbolExtent(const OrvexDatatype::MgcDDPExtentT &extent) override;
  void setSymbolOrigin(const OrvexDatatype::MgcDDPLocationT &origin) override;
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
  void processMapFileEnd() override;

  // Host units of a vendor coordinate under the current scale, held to the int range; a value
  // held there is remembered, so that the symbol's end can say so once.
  int toHost(double value);

 private:
  // Index of the pin's first property named exactly name, or -1.
  virtual int getPropNameIndex(const char *name, OrvexDatatype::MgcDDPPinCompleteInfo &pin);

  // Makes the imported symbol current; false when there is none to add to.
  bool makeSymbolCurrent();
  const char *cellName() const;
  void warn(const char *number, const char *arg1, const char *arg2);
  void addDisplayProp(const OrvexDatatype::MgcDDPPropertyInfo &property, bool adjustAnchor);
  // The closed-shape words the host does not keep: told once per symbol when they are not 0.
  void checkShapeWords(std::int32_t first, std::int32_t second, const char *shape);

  KxString targetLibrary;
  TqLibDMPI *dmpi;
  TqLibrary *libraryContext;
  TqCell *cellContext;
  TqSymbol *symbolContext;
  std::int32_t mapSymbolIndex;
  bool importFlag;
  double scale;
  std::unique_ptr<TqPoint2D> symbolOrigin;
  std::unique_ptr<KxHashTableStr> pinTypes;
  KxString mentorSymbolName;
  bool coordinatesClamped;
  // What the host cannot hold is told once per symbol (dots, shape words) or map file (PINSET).
  bool dotsTold;
  bool shapeWordsTold;
  bool pinsetTold;
};
