// The state of the stand-in symbol library behind its entry points: open symbols, their scans, the
// strings, the arrays and point lists it handed out, and the last status with its message. Each
// operation returns a status or throws DdpSimError; the entry points turn throws into statuses.
#pragma once

#include "DdpSimStrings.h"
#include "DdpSimSymbol.h"
#include "DdpSimSymbolWriter.h"
#include "DdpTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DdpSimLibrary {
 public:
  static DdpSimLibrary &instance();

  // The entry point being served; messages begin with its name.
  void begin(const char *entry) { entry_ = entry; }
  // Keeps a non-zero status with its message and returns the status.
  int record(int status, const std::string &message);
  // The end of a scan, as record() would keep it; its message is made only when asked for, since
  // every scan ends so. `item` is 0 for a scan of references, else the graphics item plus one.
  int recordEnd(const std::string &symbol, std::size_t count, std::size_t item);
  const std::string &lastMessage() const;
  // What the library holds for its callers: "symbols" open, "scans" of them, "strings", "lists"
  // (point lists and string arrays), or all of them for null; with "_at_terminate", what the
  // terminations since forgetTerminations() found still held and freed. -1 for another kind.
  int liveObjects(const char *kind) const;
  void forgetTerminations();

  int initialize(bool fail);
  int terminate();
  int errorHandling(int mode, int flags);
  int getStatusMessage(istr__string message);
  [[noreturn]] void notSupported();

  int initSymbolFileInfo(ddp__symbol_file_info *info);
  int initSymbolRegInfo(ddp__symbol_reg_info *info);
  int openSymbol(ddp__symbol_file_info *info, int mode, ddp__object *symbol);
  int createSymbol(ddp__symbol_file_info *info, ddp__coord_info *coord, ddp__object *symbol);
  int closeSymbol(ddp__object *symbol, ddp__symbol_reg_info *info);
  int quitSymbol(ddp__object *symbol);
  int getSymbolsUnderComponent(const char *component, ddp__string_array *names);

  int initCoordInfo(ddp__coord_info *info);
  int initGridInfo(ddp__grid_info *info);
  int initPropInfo(ddp__property_info *info);
  int initPointInfo(int capacity, ddp__point_info *list);
  int deletePointInfo(ddp__point_info *list);
  int initStringArray(int capacity, ddp__string_array *array);
  int deleteStringArray(ddp__string_array *array);
  int initPolylineInfo(ddp__polyline_info *info);
  int initTextInfo(ddp__text_info *info);
  int initDotInfo(ddp__dot_info *info);

  int getCoordInfo(ddp__object *symbol, ddp__coord_info *info);
  int getGridInfo(ddp__object *symbol, ddp__grid_info *info);
  int getDotSetup(ddp__object *symbol, ddp__dot_info *info);
  int setupDot(ddp__object *symbol, ddp__dot_info *info);
  int setSymbolOrigin(ddp__object *symbol, ddp__location *origin);
  int getSymbolOrigin(ddp__object *symbol, ddp__location *origin);
  int getItemExtent(ddp__object *item, double box[4]);
  int referenceType(ddp__object *reference);

  int setupAreaScan(ddp__object *symbol, double box[4], ddp__scan *scan);
  int setupPropertyScan(ddp__object *owner, ddp__scan *scan);
  int setupGraphicsScan(ddp__object *item, ddp__scan *scan);
  int scanNext(ddp__object *reference, ddp__scan *scan);
  int scanNextGraphical(ddp__gfx_reference *reference, ddp__scan *scan);

  int getPinInfo(ddp__object *item, ddp__pin_info *info);
  int getPropertyInfo(ddp__object *property, ddp__property_info *info);
  int addPin(ddp__object *symbol, ddp__location *location, ddp__property_info *first, ddp__object *pin);
  int addProperty(ddp__object *owner, ddp__property_info *info, ddp__object *property);

  int addArc(ddp__object *symbol, ddp__polyline_info *attrs, ddp__arc_info *arc, ddp__object *item);
  int addCircle(ddp__object *symbol, ddp__polygon_info *attrs, ddp__circle_info *circle, ddp__object *item);
  int addPolyline(ddp__object *symbol, ddp__polyline_info *attrs, ddp__point_info *points, ddp__object *item);
  int addPolygon(ddp__object *symbol, ddp__polygon_info *attrs, ddp__point_info *points, ddp__object *item);
  int addRectangle(ddp__object *symbol, ddp__rect_info *rect, ddp__object *item);
  int addText(ddp__object *symbol, ddp__text_info *text, ddp__object *item);
  int addDot(ddp__object *symbol, ddp__location *location, ddp__object *item);

  int getGraphicType(ddp__gfx_reference *reference, int *type);
  int getArcInfo(ddp__gfx_reference *reference, ddp__arc_info *arc, ddp__polyline_info *attrs);
  int getCircleInfo(ddp__gfx_reference *reference, ddp__circle_info *circle, ddp__polygon_info *attrs);
  int getLineInfo(ddp__gfx_reference *reference, ddp__location *from, ddp__location *to,
                  ddp__polyline_info *attrs);
  int getPolylineInfo(ddp__gfx_reference *reference, ddp__polyline_info *attrs, ddp__point_info *points);
  int getPolygonInfo(ddp__gfx_reference *reference, ddp__polygon_info *attrs, ddp__point_info *points);
  int getRectangleInfo(ddp__gfx_reference *reference, ddp__rect_info *rect);
  int getTextInfo(ddp__gfx_reference *reference, ddp__text_info *text);
  int getDotInfo(ddp__gfx_reference *reference, ddp__location *location);

  int getHardPathName(istr__string soft, istr__string hard);
  int istrNew(istr__string *string);
  int istrDelete(istr__string *string);
  const char *istrCString(istr__string string);
  int istrCopyFromStatic(const char *text, istr__string string);

  // Reference types of the objects that are not items.
  static const int kSymbolType = 1;
  static const int kPropertyType = 3;

 private:
  static void holdForTests();

  struct Scan {
    enum class Kind { Items, Properties, Graphics } kind = Kind::Items;
    std::vector<ddp__object> references;  // Items, Properties
    std::uint32_t item = 0;               // Graphics: the item's index
    std::size_t next = 0;
  };
  struct Open {
    std::uint32_t id = 0;
    DdpSimSymbol symbol;
    bool writable = false;
    std::string component;
    std::string name;
    int pins = 0;
    std::vector<Scan> scans;
    std::vector<istr__string> readStrings;  // filled by reads of this symbol, released with it
  };
  // What a four-word object names.
  struct Target {
    std::uint32_t id = 0;
    Open *open = nullptr;
    DdpSimSymbol::Item *item = nullptr;                       // null for the symbol itself
    std::uint32_t itemIndex = 0;
    std::vector<DdpSimSymbol::Property> *owner = nullptr;     // a property's owner list
    DdpSimSymbol::Property *property = nullptr;               // null unless a property
    std::uint32_t propertyIndex = 0;
  };

  DdpSimLibrary() = default;

  // The open symbol with this id; what names the handle in the refusal.
  Open &openOf(std::uint32_t id, const char *what);
  Target resolve(const ddp__object *object, const char *what);
  Open &symbolOf(const ddp__object *object, const char *what);
  Open &writableSymbol(const ddp__object *object, const char *what);
  const DdpSimSymbol::Element &elementOf(const ddp__gfx_reference *reference, DdpSimSymbol::ElementKind kind);
  Scan &scanOf(ddp__scan *scan, Open **open);
  std::string describe(const Target &target) const;
  std::string symbolPath(const Open &open) const;
  // Registers a symbol just opened or created and hands out its object.
  int keepOpen(Open open, ddp__object *symbol);
  void fileInfoNames(ddp__symbol_file_info *info, std::string &component, std::string &name);
  ddp__object symbolObject(std::uint32_t id) const;
  ddp__object itemObject(std::uint32_t id, std::uint32_t item) const;
  void setScan(ddp__scan *out, std::uint32_t id, Open &open, Scan scan);
  int addGraphic(ddp__object *symbol, DdpSimSymbol::Element element, ddp__object *item);
  DdpSimSymbol::Property propertyFrom(const ddp__property_info &info);
  DdpSimSymbol::TextAttr textAttrFrom(const ddp__text_attr &attr);
  void textAttrTo(const DdpSimSymbol::TextAttr &from, ddp__text_attr &to);
  std::vector<ddp__point> pointsFrom(const ddp__point_info &list);
  void pointsTo(const std::vector<ddp__point> &points, std::int32_t aux, ddp__point_info &list);
  // The symbol's file, its text streamed through the safe file write. The directory is made and
  // the temporary opened only with the first block, so a symbol refused on a value in that block
  // (most symbols are one block) touches nothing on disk.
  void writeFile(const Open &open);
  // The component directory made when it is missing, never its parents.
  void makeComponentDirectory(const Open &open);
  void bindToSymbol(Open &open, istr__string string);
  void releaseReadStrings(Open &open);

  DdpSimStrings strings_;
  // Kept for every symbol written: its block and the digits of recent numbers.
  DdpSimSymbolWriter writer_;
  std::map<std::uint32_t, Open> open_;
  // The symbol looked up last: calls come in runs on one symbol, and the map holds every symbol a
  // reader left open. Forgotten whenever a symbol closes.
  std::uint32_t lastOpenId_ = 0;
  Open *lastOpen_ = nullptr;
  void closeOpen(std::uint32_t id);
  std::uint32_t nextSymbol_ = 1;
  std::map<ddp__point *, int> pointLists_;       // storage handed out, with its capacity
  std::map<istr__string *, int> stringArrays_;
  const char *entry_ = "";
  struct EndOfScan {
    bool pending = false;
    const char *entry = "";
    std::string symbol;
    std::size_t count = 0;
    std::size_t item = 0;
  };
  mutable EndOfScan end_;
  mutable std::string lastMessage_;
  int errorMode_ = 0;
  struct Held {
    std::size_t symbols = 0, scans = 0, strings = 0, lists = 0;
  };
  Held held() const;
  Held heldAtTerminate_;
};
