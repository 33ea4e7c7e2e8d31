// The host's data-model API object: holds the libraries and one current object per kind (the
// object contexts: 1 library, 2 cell, 3 symbol, 4 port, 5 electrical part); every add operation
// adds to the current object of the kind it belongs under. Refusals return false (null for
// addSymbolPort), add a message to getStatus() and show it on the host's message sink.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "KxObject.h"
#include "TqDomain.h"

class KxArrayOb;
class KxListOb;
class KxStatus;
class KxString;
class TqCell;
class TqDbObject;
class TqLibrary;
class TqPartElectrical;
class TqPinShape;
class TqPort;
class TqSymbol;

class HOST_API TqLibDMPI : public KxObject {
 public:
  enum ContextKind {
    ContextLibrary = 1, ContextCell = 2, ContextSymbol = 3, ContextPort = 4, ContextPart = 5
  };
  // Message group and numbers of the data model's messages (texts in the host message catalog).
  static const char *const MessageGroup;  // "tqdm"

  TqLibDMPI();
  ~TqLibDMPI() override;
  TqLibDMPI(const TqLibDMPI &) = delete;
  TqLibDMPI &operator=(const TqLibDMPI &) = delete;

  // Makes the named object of that kind current: a library by name, a cell of the current
  // library, a symbol of the current cell, a port of the current symbol, a part of the current
  // cell. Setting a kind clears the contexts below it (library clears all; cell clears symbol,
  // port and part; symbol clears port). False, and nothing changes, when there is no such object.
  bool setObjContext(int kind, const char *name);
  // The named object of that kind under the current parent context, or null; an empty or null
  // name gives the current context of that kind.
  void *getObjContext(int kind, const char *name) const;
  TqLibrary *getCurrentLibrary() const { return library; }
  TqCell *getCurrentCell() const { return cell; }
  TqSymbol *getCurrentSymbol() const { return symbol; }
  TqPort *getCurrentPort() const { return port; }
  TqPartElectrical *getCurrentPart() const { return part; }
  // Kind of the context set last (0 before any).
  int getLastContextKind() const { return lastKind; }

  // Adds to the data model. Property lists are KxListOb of KxStringPair; the host copies what it
  // is given (lists, arrays, texts) and never takes the caller's objects. owner, when not null,
  // is the object to add to instead of the context. shape must be null (the stand-in keeps no
  // pin shapes). Colors, widths, justifications and rotations are codes of domain.
  bool addLibrary(const KxString &name);
  // A cell of the same name is replaced by the new, empty one (a re-import starts afresh).
  bool addCell(const KxString &name, KxListOb *properties);
  bool addSymbol(const KxString &name, bool fixedSize, bool commentBody, KxListOb *properties,
                 int symbolType);
  // To the object whose context was set last (or owner). replace: an existing property of that
  // name takes the value instead of a second property being added.
  bool addProperty(const KxString &name, const KxString &value, TqDbObject *owner, bool replace);
  bool addDisplayProp(const KxString &name, const KxString &value, int boxX1, int boxY1,
                      int boxX2, int boxY2, int x, int y, bool replace, int height,
                      int justification, int rotation, bool visible, int color, Domain domain,
                      TqDbObject *owner);
  // A name with a range a..b makes a bus port. pinType is a host pin-type name (TqUtil).
  // Returns the new port, or null when refused.
  TqPort *addSymbolPort(const KxString &name, bool global, bool nameVisible, bool inverted,
                        int hotX, int hotY, int connectX, int connectY, int nameX, int nameY,
                        bool numberVisible, bool locked, int boxX1, int boxY1, int boxX2,
                        int boxY2, bool mirrored, int height, int justification, int rotation,
                        Domain domain, TqDbObject *owner, int color, const KxString &pinType,
                        TqPinShape *shape);
  bool addLine(int x1, int y1, int x2, int y2, int color, int width, int style, Domain domain,
               TqDbObject *owner, bool filled, TqPinShape *shape, int layer);
  // Three-point form: start, a point on the arc, end.
  bool addArc(int x1, int y1, int x2, int y2, int x3, int y3, int color, int width, int style,
              Domain domain, TqDbObject *owner, bool filled, TqPinShape *shape);
  // Centre form: angles in degrees, counter-clockwise from the x axis.
  bool addArc(int centerX, int centerY, int radiusX, int radiusY, double startAngle,
              double endAngle, int color, Domain domain, TqDbObject *owner, bool filled,
              TqPinShape *shape);
  // points: KxArrayOb of KxPoint (null slots are skipped).
  bool addPolyLine(const KxArrayOb *points, int color, int width, int style, Domain domain,
                   TqDbObject *owner, bool filled, TqPinShape *shape);
  // points: KxArrayOb of TqPoint2D (null slots are skipped).
  bool addPolygon(const KxArrayOb *points, int color, int width, int style, Domain domain,
                  TqDbObject *owner, bool filled, TqPinShape *shape);
  bool addRect(int x1, int y1, int x2, int y2, int color, int width, int style, Domain domain,
               TqDbObject *owner, bool filled, TqPinShape *shape);
  // length: the number of characters of text to keep (a negative length, or one past the end,
  // keeps all). rotation is rounded to a code.
  bool addText(const KxString &text, int boxX1, int boxY1, int boxX2, int boxY2, int x, int y,
               double rotation, int height, int length, int color, int justification,
               Domain domain, TqDbObject *owner, bool mirrored, TqPinShape *shape);
  bool addPartElec(const KxString &name, KxListOb *properties, int partType);
  // A port map of the current part for the function symbolIndex + 1. Refused for a negative
  // index and for a port that no symbol of the part's cell holds. global true adds a global port
  // map of signal port instead. A port name with a range makes a bus port map.
  bool addPortMap(int symbolIndex, const KxString &port, const KxString &pin, int pinType,
                  bool global, bool swappable, bool physical, Domain domain,
                  KxListOb *properties, TqDbObject *owner, int flags, KxObject *extra);
  // One global port map of signal per pin name (KxListOb of KxString); the port end's pin type
  // follows the signal (TqUtil::getGlobalPinType).
  bool addGlobalPortMap(const KxString &signal, KxListOb *pins, int flags, Domain domain,
                        KxListOb *properties, int reserved, bool swappable);

  // The model, for callers that walk it.
  int getLibraryCount() const { return static_cast<int>(libraries.size()); }
  TqLibrary *getLibraryAt(int index) const;
  TqLibrary *findLibrary(const char *name) const;
  // Appends to list (not owned by it): libraries; cells of a library; symbols or parts of a cell
  // (null names the current context). False when the named object does not exist.
  void getLibraryList(KxListOb &list) const;
  bool getCellList(const char *library, KxListOb &list) const;
  bool getSymbolList(const char *library, const char *cell, KxListOb &list) const;
  bool getPartList(const char *library, const char *cell, KxListOb &list) const;
  // Takes library in place of one of the same name (the contexts in the old one are cleared).
  void replaceLibrary(TqLibrary *library);

  // Messages of the refusals since construction or the last reset of the status.
  KxStatus *getStatus() const { return status; }
  // Adds message (group "tqdm", number, arguments) to the status, marks it failed and shows it.
  void refuse(const char *number, const char *arg1, const char *arg2 = nullptr,
              const char *arg3 = nullptr);
  // Registers the data model's message texts in the host catalog (done by the constructor).
  static void registerMessages();

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  TqSymbol *targetSymbol(const char *operation, TqDbObject *owner);
  TqDbObject *targetForProperty(const char *operation, TqDbObject *owner);
  TqPartElectrical *targetPart(const char *operation);
  TqCell *findCell(const char *library, const char *cell) const;

  std::vector<TqLibrary *> libraries;
  std::unordered_map<std::string, TqLibrary *> libraryIndex;
  TqLibrary *library;
  TqCell *cell;
  TqSymbol *symbol;
  TqPort *port;
  TqPartElectrical *part;
  int lastKind;
  KxStatus *status;
};
