// Creates vendor symbols through the symbol library, one at a time: every operation copies one
// record into the library's structure and makes one call; failures become status messages.
#pragma once

#include "DdpTypes.h"
#include "KxObject.h"
#include "KxString.h"
#include "OrvexDatatype.h"
#include "OrvexExport.h"

class KxListString;
class KxStatus;

class ORVEX_API OrvexWriter : public KxObject {
 public:
  // Binds the symbol library; names is not used.
  explicit OrvexWriter(KxStatus *given, KxListString *names = nullptr);
  OrvexWriter(const OrvexWriter &other);
  OrvexWriter &operator=(const OrvexWriter &other);
  // Releases the symbol library for the whole process.
  ~OrvexWriter() override;

  KxString *getClassName() const override;

  bool isDDPInitialized() const { return ddpInitialized; }

  // Starts a new symbol; failures show only in the status given. Always true.
  bool initSymbolWrite(const char *containerPath, const char *name, const char *registration,
                       double unitsPerGrid, KxStatus *given);
  // Writes the open symbol with its registration. Always true.
  bool closeSymbolWrite(KxStatus *given, bool registrationFlag);
  // Whether the last closeSymbolWrite had the symbol library write its symbol's file.
  bool wasSymbolWritten() const { return symbolWritten; }
  // Origin failures reach the given status only.
  void setOrigin(OrvexDatatype::MgcDDPLocationT location, KxStatus *given);

  KxStatus *drawArc(const OrvexDatatype::MgcDDPArcInfo &arc,
                    const OrvexDatatype::MgcDDPPolylineInfo &attrs);
  KxStatus *drawLine(const OrvexDatatype::MgcDDPLocationT &start,
                     const OrvexDatatype::MgcDDPLocationT &end,
                     const OrvexDatatype::MgcDDPPolylineInfo &attrs);
  KxStatus *drawPolyLine(const OrvexDatatype::MgcDDPPointInfo &points,
                         const OrvexDatatype::MgcDDPPolylineInfo &attrs);
  KxStatus *drawPolygon(const OrvexDatatype::MgcDDPPointInfo &points,
                        const OrvexDatatype::MgcDDPPolygonInfo &attrs);
  KxStatus *drawRectangle(const OrvexDatatype::MgcDDPRectInfo &rect);
  KxStatus *drawTextInfo(const OrvexDatatype::MgcDDPTextInfo &text);
  KxStatus *drawDot(const OrvexDatatype::MgcDDPLocationT &location,
                    const OrvexDatatype::MgcDDPDotInfoT &dot);
  KxStatus *drawCircle(const OrvexDatatype::MgcDDPCircleInfo &circle,
                       const OrvexDatatype::MgcDDPPolygonInfo &attrs);
  // A new pin whose first property (its name) is property.
  KxStatus *drawPin(const OrvexDatatype::MgcDDPPinInfo &pin,
                    const OrvexDatatype::MgcDDPPropertyInfo &property);
  // To the pin added last.
  KxStatus *setPinProp(const OrvexDatatype::MgcDDPPropertyInfo &property);
  // To the symbol itself.
  KxStatus *setSymPinProp(const OrvexDatatype::MgcDDPPropertyInfo &property);
  // To the line or polyline drawn last in this symbol; to the symbol while it has none.
  KxStatus *setSymbolProp(const OrvexDatatype::MgcDDPPropertyInfo &property);

 private:
  KxStatus *checkStatus(int ddpStatus, const char *operation, KxStatus *given);
  void copyProps(const OrvexDatatype::MgcDDPPropertyInfo &record, ddp__property_info &info);
  KxStatus *addProperty(ddp__object *owner, const OrvexDatatype::MgcDDPPropertyInfo &property);
  KxStatus *addPoints(bool closed, const OrvexDatatype::MgcDDPPoint *points, int count, int aux,
                      const OrvexDatatype::MgcDDPPolygonInfo &attrs, ddp__object *created);
  // The library is bound and still loaded: calls through a released binding would crash.
  bool usable();

  KxStatus *status;
  bool ddpInitialized;
  ddp__object symbolHandle;
  ddp__object pinHandle;
  ddp__object lastPolylineHandle;
  KxString symbolName;
  KxString container;
  KxString registrationName;
  // lastPolylineHandle names an object of the open symbol.
  bool polylineInSymbol;
  // The symbol begun last is held by the library; a call for it failed, so it is quit, not written.
  bool symbolOpen;
  bool symbolFailed;
  bool symbolWritten;
};
