// Sequential access to the symbols of one vendor component: lists the symbols, opens one at a
// time, and scans its properties, items, pin properties and graphic elements, copying every answer
// into a self-contained record.
#pragma once

#include <cstdint>

#include "DdpTypes.h"
#include "KxObject.h"
#include "KxString.h"
#include "OrvexDatatype.h"
#include "OrvexExport.h"

class KxStatus;

class ORVEX_API OrvexReader : public KxObject {
 public:
  OrvexReader();
  explicit OrvexReader(KxString *containerPath);
  ~OrvexReader() override;
  OrvexReader(const OrvexReader &) = delete;
  OrvexReader &operator=(const OrvexReader &) = delete;

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

  virtual KxString *getContainer();
  virtual void setSymbol(KxString *name);
  virtual bool initSymbolIter(KxStatus *status);
  // The next symbol's name (it is opened), or null after the last.
  virtual const char *getNextSymbol(KxStatus *status);
  virtual bool flushSymbolIter(KxStatus *status);
  virtual bool initSymbolEntityIter(KxStatus *status);
  virtual OrvexDatatype::MgcDDPExtentT getSymbolExtent();
  virtual OrvexDatatype::MgcDDPLocationT getSymbolOrigin();
  virtual OrvexDatatype::MgcDDPGridInfoT getSymbolGridInfo(KxStatus *status);
  virtual OrvexDatatype::MgcDDPCoordInfoT getSymbolCoordInfo(KxStatus *status);
  // The references below point into the reader and are overwritten by the next such call.
  virtual OrvexDatatype::MgcDDPReference *getNextSymbolEntityRef(KxStatus *status);
  virtual int getDDPRefType(OrvexDatatype::MgcDDPReference reference);
  virtual OrvexDatatype::MgcDDPPinInfo getPinInfo(KxStatus *status);
  virtual bool initSymbolPropIter(KxStatus *status);
  virtual OrvexDatatype::MgcDDPReference *getNextSymbolPropRef(KxStatus *status);
  virtual bool initPinPropIter(KxStatus *status);
  virtual OrvexDatatype::MgcDDPReference *getNextPinPropRef(KxStatus *status);
  virtual OrvexDatatype::MgcDDPPropertyInfo getPinPropInfo(KxStatus *status);
  virtual OrvexDatatype::MgcDDPPropertyInfo getSymbolPropInfo(KxStatus *status);
  virtual bool initSymbolGraphicsIter(KxStatus *status);
  virtual OrvexDatatype::MgcDDPGfxReference *getNextSymbolGraphicsRef(KxStatus *status);
  virtual int getSymbolGraphicsType(OrvexDatatype::MgcDDPGfxReference reference);
  // The attributes filled by the last arc, line, polyline (or polygon, circle) read.
  virtual OrvexDatatype::MgcDDPPolylineInfo getAttributes() const;
  virtual OrvexDatatype::MgcDDPPolygonInfo getPolygonAttributes() const;
  virtual OrvexDatatype::MgcDDPArcInfo getArcInfo(KxStatus *status);
  virtual void getLineInfo(KxStatus *status, OrvexDatatype::MgcDDPLocationT &start,
                           OrvexDatatype::MgcDDPLocationT &end);
  virtual OrvexDatatype::MgcDDPPointInfo getPolyLineInfo(KxStatus *status);
  virtual OrvexDatatype::MgcDDPPointInfo getPolygonInfo(KxStatus *status);
  virtual OrvexDatatype::MgcDDPRectInfo getRectangleInfo(KxStatus *status);
  virtual OrvexDatatype::MgcDDPTextInfo getTextInfo(KxStatus *status);
  // The dot's location; the symbol's dot set-up goes to dot.
  virtual OrvexDatatype::MgcDDPLocationT getDotInfo(KxStatus *status,
                                                    OrvexDatatype::MgcDDPDotInfoT &dot);
  virtual OrvexDatatype::MgcDDPCircleInfo getCircleInfo(KxStatus *status);

  // Every other operation requires this to be true.
  bool isDDPInitialized() const { return ddpInitialized; }

 private:
  KxStatus *checkStatus(int ddpStatus, const char *label, KxStatus *status);
  OrvexDatatype::MgcDDPPropertyInfo readProperty(ddp__object *property, KxStatus *status);
  OrvexDatatype::MgcDDPPointInfo takePoints(int ddpStatus, const char *label, KxStatus *status);

  KxString container;
  ddp__string_array symbolNames;
  std::int32_t symbolIndex;
  ddp__object symbol;
  ddp__scan areaScan;
  ddp__object entityRef;
  ddp__scan symbolPropScan;
  ddp__object symbolPropRef;
  ddp__scan pinPropScan;
  ddp__object pinPropRef;
  ddp__scan graphicsScan;
  ddp__gfx_reference graphicsRef;
  ddp__polyline_info lineAttrs;
  ddp__polygon_info closedAttrs;
  ddp__pin_info pinData;
  ddp__point_info pointList;
  OrvexDatatype::MgcDDPReference lastRef;
  OrvexDatatype::MgcDDPGfxReference lastGfxRef;
  OrvexDatatype::MgcDDPExtentT extent;
  OrvexDatatype::MgcDDPGridInfoT gridInfo;
  OrvexDatatype::MgcDDPCoordInfoT coordInfo;
  OrvexDatatype::MgcDDPLocationT origin;
  bool ddpInitialized;
  // The load of the library this reader's storage was made in; the storage is not released into
  // a library that has been freed since.
  unsigned int ddpLoad;
};
