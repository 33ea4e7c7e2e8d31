/*
 * Keeps drawing symbols in memory behind plain numeric handles and reads or writes them as JSON
 * files in component directories. Opening or creating a symbol registers it under a fresh id.
 * Object, scan and graphic handles carry that id plus positions counted from one, and each use
 * checks them again against the open symbols. Text travels through a shared table of string
 * handles, and point lists and string arrays through registered storage. Failures are thrown as
 * DdpSimError, while the end of a scan and an empty property scan come back as statuses. A created
 * symbol reaches the disk only when it is closed.
 */
#include "DdpSimLibrary.h"

#include "BoundedText.h"
#include "DdpSimError.h"
#include "DdpSimStatus.h"
#include "DdpSimSymbolFile.h"
#include "DirectoryFiles.h"
#include "SafeFileWriter.h"
#include "SystemError.h"
#include "WindowsPath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Symbol = DdpSimSymbol;

// First word of a handle. The three tags differ so that an object, a graphic reference or a scan
// passed in the wrong place, or a zeroed structure, is refused before its other words are used as
// positions.
const std::uint32_t kObjectTag = 0x44445031u;  // "DDP1"
const std::uint32_t kGraphicTag = 0x44445032u;
const std::uint32_t kScanTag = 0x44445033u;
// Ending of every symbol file: symbolPath appends it to the name, and the component listing strips
// it to get the name back.
const char *const kSuffix = ".sym.json";

// Slots past the capacity of every array and list handed out, filled with kGuardByte; a release
// finds out whether anything wrote past the capacity.
const std::size_t kGuardSlots = 4;
// Not zero, because the usable slots start as zeros: a stray zero written past the capacity still
// changes the guard.
const unsigned char kGuardByte = 0xdd;

// Allocates capacity plus four slots, zeroes them all, then fills the last four with the guard
// byte. A capacity of 10 gives 14 slots, with 10 to 13 as the guard. The byte fill needs an
// element type that is plain data. Capacity 0 still yields a distinct pointer, so it can be
// registered.
template <typename T>
T *withGuard(int capacity) {
  T *storage = new T[static_cast<std::size_t>(capacity) + kGuardSlots]();
  std::memset(static_cast<void *>(storage + capacity), kGuardByte, kGuardSlots * sizeof(T));
  return storage;
}

template <typename T>
bool guardIntact(const T *storage, int capacity) {
  // Compared byte by byte, so even a partly overwritten element counts. Only the four guard slots
  // are looked at: a write that lands beyond them, or that happens to store the guard byte, goes
  // unnoticed.
  const unsigned char *guard = reinterpret_cast<const unsigned char *>(storage + capacity);
  for (std::size_t i = 0; i < kGuardSlots * sizeof(T); ++i) {
    if (guard[i] != kGuardByte) return false;
  }
  return true;
}

// Guarded storage for a caller's array or list, registered with its capacity until handed back.
template <typename T>
T *handOut(std::map<T *, int> &made, int capacity, const char *what) {
  // Must come before the conversion to an unsigned size, which would turn -1 into an enormous
  // element count.
  if (capacity < 0) throw DdpSimError(kDdpSimBadArgument, std::string("negative ") + what + " capacity " + std::to_string(capacity));
  T *storage = withGuard<T>(capacity);
  // The registered capacity is the one later checks rely on; the capacity field in the caller's
  // structure can be changed by the caller.
  made[storage] = capacity;
  return storage;
}

// The registration of storage this library handed out; a pointer from elsewhere is refused.
template <typename T>
typename std::map<T *, int>::iterator madeHere(std::map<T *, int> &made, T *storage, const char *refusal) {
  // The pointer is only compared, never followed, so a stray or already released one is refused
  // without touching its memory. Null is refused the same way, since no storage is registered
  // under it.
  auto found = made.find(storage);
  if (found == made.end()) throw DdpSimError(kDdpSimBadHandle, refusal);
  return found;
}

// Frees handed-out storage and forgets it; false when something wrote past its capacity.
template <typename T>
bool takeBack(std::map<T *, int> &made, typename std::map<T *, int>::iterator found) {
  // The guard has to be read before the storage is freed, and the entry is erased last because it
  // supplies both the pointer and the capacity.
  const bool intact = guardIntact(found->first, found->second);
  delete[] found->first;
  made.erase(found);
  return intact;
}

const char *const kNotAPointList = "the point list was not made by ddp__init_point_info";
const char *const kNotAStringArray = "the string array was not made by ddp__init_string_array";

// Hands the pointer back so that a check can sit inside the expression that uses it, as in the
// initialisers that assign through the result.
template <typename T>
T *need(T *pointer, const char *what) {
  if (pointer == nullptr) throw DdpSimError(kDdpSimBadArgument, std::string(what) + " is a null pointer");
  return pointer;
}

std::string inQuotes(const std::string &text) { return "'" + text + "'"; }

// Why a symbol name is refused, or null when it is fine.
const char *refusal(const std::string &name) {
  // These rules keep a name to a single path element. symbolPath joins it to the component with
  // '/', so a separator or a directory reference in it would lead to another directory.
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return "the name is a directory reference";
  if (name.find('/') != std::string::npos) return "the name holds '/'";
  if (name.find('\\') != std::string::npos) return "the name holds '\\'";
  if (name.find('\0') != std::string::npos) return "the name holds NUL";
  return nullptr;
}

void checkSymbolName(const std::string &name) {
  if (const char *why = refusal(name)) {
    throw DdpSimError(kDdpSimRefusedName, "refused symbol name " + inQuotes(name) + ": " + why);
  }
}

bool separator(char c) { return c == '/' || c == '\\'; }

// The component path without trailing separators; its last element is the component's name.
std::string componentPath(const std::string &path) {
  // For "lib/parts/" the trailing separator is dropped, the backward search stops after "lib/",
  // and the name is "parts"; the result is "lib/parts". A path of separators only, such as "/",
  // trims to nothing and is refused for naming no component.
  std::string trimmed = path;
  while (!trimmed.empty() && separator(trimmed.back())) trimmed.pop_back();
  std::size_t start = trimmed.size();
  while (start > 0 && !separator(trimmed[start - 1])) --start;
  const std::string name = trimmed.substr(start);
  const char *why = nullptr;
  // Looks at the whole path, not just the last element, because file calls that take C strings
  // would stop at the NUL and reach a different path from the one checked.
  if (path.find('\0') != std::string::npos) why = "the path holds NUL";
  else if (name.empty()) why = "the path names no component";
  else if (name == "." || name == "..") why = "the path ends in a directory reference";
  if (why) throw DdpSimError(kDdpSimRefusedName, "refused component path " + inQuotes(path) + ": " + why);
  return trimmed;
}

bool isDirectory(const std::string &path) {
  // The overload with an error code does not throw on a file system failure; such a path simply
  // counts as not being a directory.
  std::error_code error;
  return fs::is_directory(fs::u8path(path), error);
}

bool exists(const std::string &path) {
#if defined(_WIN32)
  // Through the form that reaches a file named after a device (aux.sym.json), never the device.
  if (!SystemError::reservedElement(path).empty()) {
    return DirectoryFiles::kindOf(WindowsPath::reachable(path)) != DirectoryFiles::Kind::Missing;
  }
#endif
  std::error_code error;
  return fs::exists(fs::u8path(path), error);
}

std::string hex(int status) {
  char text[16];
  // The cast prints a negative status as its bit pattern: -1 becomes 0xffffffff with a 32-bit int.
  // That is 10 characters and the terminator, which fits the buffer.
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(status));
  return text;
}

}  // namespace

DdpSimLibrary &DdpSimLibrary::instance() {
  static DdpSimLibrary library;
  return library;
}

// Remembers the text of a non-zero status and passes the status through, so callers can return the
// result directly. Status 0 leaves the previous message in place. Dropping the pending scan end
// matters: lastMessage would otherwise overwrite this newer message with the older one.
int DdpSimLibrary::record(int status, const std::string &message) {
  if (status != 0) {
    end_.pending = false;
    // A message names files and texts of any length; its line stays a few kilobytes.
    lastMessage_ = std::string(entry_) + ": " + BoundedText::cut(message, 4 * BoundedText::kLimit) +
                   " (status " + hex(status) + ")";
  }
  return status;
}

// Stores only the parts of the message, since every complete scan ends here and the text is seldom
// wanted. An item of 0 stands for a scan of references; a graphics scan passes its item index plus
// one, so item 2 arrives as 3 and lastMessage prints 2 again.
int DdpSimLibrary::recordEnd(const std::string &symbol, std::size_t count, std::size_t item) {
  end_.pending = true;
  end_.entry = entry_;
  end_.symbol = symbol;
  end_.count = count;
  end_.item = item;
  return kDdpSimEndOfScan;
}

const std::string &DdpSimLibrary::lastMessage() const {
  // Builds the postponed end-of-scan text on first request. The flag is cleared so that later
  // calls return the stored text without building it again.
  if (end_.pending) {
    end_.pending = false;
    const std::string message =
        end_.item == 0
            ? "the scan of symbol " + inQuotes(end_.symbol) + " has delivered all its " + std::to_string(end_.count) +
                  " references"
            : "the graphics scan of item " + std::to_string(end_.item - 1) + " of symbol " + inQuotes(end_.symbol) +
                  " has delivered all its " + std::to_string(end_.count) + " elements";
    lastMessage_ = std::string(end_.entry) + ": " + message + " (status " + hex(kDdpSimEndOfScan) + ")";
  }
  return lastMessage_;
}

// Counts from the live containers, so there is no separate tally to keep in step. Scans belong to
// their symbols and are summed over the open ones.
DdpSimLibrary::Held DdpSimLibrary::held() const {
  Held now;
  now.symbols = open_.size();
  for (const auto &open : open_) now.scans += open.second.scans.size();
  now.strings = strings_.size();
  now.lists = pointLists_.size() + stringArrays_.size();
  return now;
}

// A null or empty kind gives the sum of all four counts, and an unknown one gives -1. With the
// ending "_at_terminate" the same words read the totals gathered by terminate instead, so the
// ending alone gives the sum of those.
int DdpSimLibrary::liveObjects(const char *kind) const {
  std::string which = kind != nullptr ? kind : "";
  static const std::string atTerminate = "_at_terminate";
  // The length test guards the subtraction, which would wrap for a shorter word. For
  // "scans_at_terminate", 18 characters against 13, the comparison starts at 5 and "scans"
  // remains.
  const bool ended = which.size() >= atTerminate.size() &&
                     which.compare(which.size() - atTerminate.size(), atTerminate.size(), atTerminate) == 0;
  if (ended) which.erase(which.size() - atTerminate.size());
  const Held counts = ended ? heldAtTerminate_ : held();
  std::size_t count = 0;
  if (which.empty()) {
    count = counts.symbols + counts.scans + counts.strings + counts.lists;
  } else if (which == "symbols") {
    count = counts.symbols;
  } else if (which == "scans") {
    count = counts.scans;
  } else if (which == "strings") {
    count = counts.strings;
  } else if (which == "lists") {
    count = counts.lists;
  } else {
    return -1;
  }
  return static_cast<int>(count);
}

// Clears only the totals gathered at termination; whatever is held now stays held and counted.
void DdpSimLibrary::forgetTerminations() { heldAtTerminate_ = Held(); }

// Session -----------------------------------------------------------------------------------------

int DdpSimLibrary::initialize(bool fail) {
  if (fail) throw DdpSimError(kDdpSimInitFailed, "this build of the library always fails to initialise");
  return kDdpSimOk;
}

// Releases everything still held, after adding it to the termination totals. The counts must be
// taken before the containers are emptied. The totals add up over several calls until
// forgetTerminations. The symbol counter is not restarted, so a handle kept from before does not
// match a symbol opened afterwards.
int DdpSimLibrary::terminate() {
  const Held now = held();
  heldAtTerminate_.symbols += now.symbols;
  heldAtTerminate_.scans += now.scans;
  heldAtTerminate_.strings += now.strings;
  heldAtTerminate_.lists += now.lists;
  // Points into open_, so it has to go before the symbols do.
  lastOpen_ = nullptr;
  open_.clear();
  strings_.clear();
  // The map holds plain pointers and clearing it would not free the arrays, so each one is deleted
  // first. The same holds for the string arrays.
  for (auto &list : pointLists_) delete[] list.first;
  pointLists_.clear();
  for (auto &array : stringArrays_) delete[] array.first;
  stringArrays_.clear();
  lastMessage_.clear();
  end_.pending = false;
  errorMode_ = 0;
  return kDdpSimOk;
}

int DdpSimLibrary::errorHandling(int mode, int flags) {
  errorMode_ = mode;
  return kDdpSimOk;
}

int DdpSimLibrary::getStatusMessage(istr__string message) {
  // Asking for the message is what turns a pending end of scan into text. The target has to be a
  // live string handle.
  strings_.at(message, "the message string") = lastMessage();
  return kDdpSimOk;
}

void DdpSimLibrary::notSupported() {
  throw DdpSimError(kDdpSimNotSupported, "not supported by the stand-in symbol library");
}

// Initialisers ------------------------------------------------------------------------------------

int DdpSimLibrary::initSymbolFileInfo(ddp__symbol_file_info *info) {
  need(info, "the symbol file info");
  // Writes new handles without looking at the old contents, because a structure not yet
  // initialised holds arbitrary values. Initialising the same structure twice therefore leaves its
  // first strings in the table until something else releases them.
  info->component = strings_.create();
  info->symbol = strings_.create();
  return kDdpSimOk;
}

int DdpSimLibrary::initSymbolRegInfo(ddp__symbol_reg_info *info) {
  need(info, "the registration info");
  info->name = strings_.create();
  info->reserved = 0;
  info->flag = 0;
  return kDdpSimOk;
}

int DdpSimLibrary::initCoordInfo(ddp__coord_info *info) {
  need(info, "the coordinate info");
  // A literal, so the pointer can be read at once and needs no release. getCoordInfo later
  // replaces it with a pointer into the symbol.
  info->text = "";
  info->value = 0.0;
  info->units_per_grid = 0.0;
  return kDdpSimOk;
}

int DdpSimLibrary::initGridInfo(ddp__grid_info *info) {
  *need(info, "the grid info") = ddp__grid_info{};
  return kDdpSimOk;
}

int DdpSimLibrary::initPropInfo(ddp__property_info *info) {
  *need(info, "the property info") = ddp__property_info{};
  // The strings must be created after the structure is cleared, or their handles would be wiped.
  // getPropertyInfo writes into these existing strings and refuses the structure if one of them is
  // not alive.
  info->name = strings_.create();
  info->value = strings_.create();
  info->attr.font = strings_.create();
  return kDdpSimOk;
}

int DdpSimLibrary::initPointInfo(int capacity, ddp__point_info *list) {
  need(list, "the point list");
  // Done before any field is set, so a refused capacity leaves the caller's structure as it was.
  ddp__point *points = handOut(pointLists_, capacity, "point");
  list->count = 0;
  list->aux = 0;
  list->points = points;
  list->capacity = capacity;
  return kDdpSimOk;
}

int DdpSimLibrary::deletePointInfo(ddp__point_info *list) {
  need(list, "the point list");
  // A list from elsewhere, or one already deleted, throws here before anything changes. Otherwise
  // the storage is gone after this line whether or not the guard held, so the fields are reset
  // before the overrun is reported and no dangling pointer stays behind.
  const bool intact = takeBack(pointLists_, madeHere(pointLists_, list->points, kNotAPointList));
  list->count = 0;
  list->points = nullptr;
  list->capacity = 0;
  if (!intact) throw DdpSimError(kDdpSimInternal, "something wrote past the capacity of the point list");
  return kDdpSimOk;
}

int DdpSimLibrary::initStringArray(int capacity, ddp__string_array *array) {
  need(array, "the string array");
  istr__string *strings = handOut(stringArrays_, capacity, "string");
  array->count = 0;
  array->capacity = capacity;
  array->strings = strings;
  return kDdpSimOk;
}

int DdpSimLibrary::deleteStringArray(ddp__string_array *array) {
  need(array, "the string array");
  auto found = madeHere(stringArrays_, array->strings, kNotAStringArray);
  // Runs over the registered capacity, not the count: an array filled with 5 names and later with
  // 2 has a count of 2 but still owns 5 strings. It must come before takeBack, which frees the
  // slots being read. Elements that are no longer alive are skipped.
  for (int i = 0; i < found->second; ++i) {
    if (strings_.alive(found->first[i])) strings_.remove(found->first[i], "an array element");
  }
  const bool intact = takeBack(stringArrays_, found);
  array->count = 0;
  array->capacity = 0;
  array->strings = nullptr;
  if (!intact) throw DdpSimError(kDdpSimInternal, "something wrote past the capacity of the string array");
  return kDdpSimOk;
}

int DdpSimLibrary::initPolylineInfo(ddp__polyline_info *info) {
  *need(info, "the line attributes") = ddp__polyline_info{};
  return kDdpSimOk;
}

int DdpSimLibrary::initTextInfo(ddp__text_info *info) {
  *need(info, "the text info") = ddp__text_info{};
  // Made after the clearing above, for the same reason as in initPropInfo; getTextInfo needs both
  // strings to exist.
  info->text = strings_.create();
  info->attr.font = strings_.create();
  return kDdpSimOk;
}

int DdpSimLibrary::initDotInfo(ddp__dot_info *info) {
  *need(info, "the dot set-up") = ddp__dot_info{};
  return kDdpSimOk;
}

// Handles -----------------------------------------------------------------------------------------

ddp__object DdpSimLibrary::symbolObject(std::uint32_t id) const { return ddp__object{{kObjectTag, id, 0, 0}}; }

// Positions are stored one higher than the index so that 0 can mean "no item": the first item has
// the word 1.
ddp__object DdpSimLibrary::itemObject(std::uint32_t id, std::uint32_t item) const {
  return ddp__object{{kObjectTag, id, item + 1, 0}};
}

// Remembers the last symbol found, since calls tend to come in runs on the same one, and skips the
// lookup when the id matches. The remembered pointer is valid only while that symbol stays in
// open_, so whatever removes symbols has to clear it, as closeOpen and terminate do.
DdpSimLibrary::Open &DdpSimLibrary::openOf(std::uint32_t id, const char *what) {
  if (lastOpen_ != nullptr && id == lastOpenId_) return *lastOpen_;
  auto found = open_.find(id);
  if (found == open_.end()) {
    throw DdpSimError(kDdpSimBadHandle, std::string(what) + " belongs to symbol #" + std::to_string(id) +
                                            ", which is not open");
  }
  lastOpenId_ = id;
  lastOpen_ = &found->second;
  return found->second;
}

void DdpSimLibrary::closeOpen(std::uint32_t id) {
  // Cleared even when another symbol was remembered; that costs one extra lookup at the next use.
  lastOpen_ = nullptr;
  open_.erase(id);
}

// Turns a handle into pointers after checking each word. With words {tag, 7, 3, 2} the target is
// the property at index 1 of the item at index 2 of symbol 7; {tag, 7, 0, 2} is the symbol's own
// property at index 1; {tag, 7, 0, 0} is the symbol itself. The pointers lead into the symbol's
// vectors, so they must not be kept across adding an item or property.
DdpSimLibrary::Target DdpSimLibrary::resolve(const ddp__object *object, const char *what) {
  need(object, what);
  const std::uint32_t *w = object->words;
  if (w[0] != kObjectTag) throw DdpSimError(kDdpSimBadHandle, std::string(what) + " is not an object of the library");
  Target target;
  target.id = w[1];
  target.open = &openOf(w[1], what);
  Symbol &symbol = target.open->symbol;
  // Starts as the symbol's own list and moves to the item's list below, so the property word is
  // always checked against the right owner.
  target.owner = &symbol.properties;
  if (w[2] != 0) {
    // The comparison is "greater than" because the word is one above the index: with 4 items the
    // words 1 to 4 are valid.
    if (w[2] > symbol.items.size()) throw DdpSimError(kDdpSimBadHandle, std::string(what) + " names no item of the symbol");
    target.itemIndex = w[2] - 1;
    target.item = &symbol.items[target.itemIndex];
    target.owner = &target.item->properties;
  }
  if (w[3] != 0) {
    if (w[3] > target.owner->size()) throw DdpSimError(kDdpSimBadHandle, std::string(what) + " names no property");
    target.propertyIndex = w[3] - 1;
    target.property = &(*target.owner)[target.propertyIndex];
  }
  return target;
}

std::string DdpSimLibrary::symbolPath(const Open &open) const {
  return open.component + "/" + open.name + kSuffix;
}

// Wraps the text from the inside out, giving for example "property 'NAME' of item 2 of symbol
// 'R1'".
std::string DdpSimLibrary::describe(const Target &target) const {
  std::string text = "symbol " + inQuotes(target.open->name);
  if (target.item) text = "item " + std::to_string(target.itemIndex) + " of " + text;
  if (target.property) text = "property " + inQuotes(target.property->name) + " of " + text;
  return text;
}

// Accepts only a handle to the symbol itself; one that goes on to name an item or property is the
// wrong kind, even though its symbol is open.
DdpSimLibrary::Open &DdpSimLibrary::symbolOf(const ddp__object *object, const char *what) {
  Target target = resolve(object, what);
  if (target.item || target.property) {
    throw DdpSimError(kDdpSimWrongKind, std::string(what) + " is " + describe(target) + ", not a symbol");
  }
  return *target.open;
}

DdpSimLibrary::Open &DdpSimLibrary::writableSymbol(const ddp__object *object, const char *what) {
  Open &open = symbolOf(object, what);
  // createSymbol sets this flag and openSymbol does not, so a symbol read from a file cannot be
  // changed through the calls that come this way.
  if (!open.writable) {
    throw DdpSimError(kDdpSimReadOnly, "symbol " + inQuotes(open.name) + " was opened for reading: " +
                                           symbolPath(open));
  }
  return open;
}

// Finds the scan behind the caller's structure and gives its symbol through `open`. The position
// lives in the symbol, not in the structure, so two copies of a ddp__scan advance together. The
// reference returned leads into a vector that setScan can reallocate, so it must not be kept
// across setting up another scan.
DdpSimLibrary::Scan &DdpSimLibrary::scanOf(ddp__scan *scan, Open **open) {
  need(scan, "the scan");
  const std::uint32_t *w = scan->words;
  if (w[0] != kScanTag) throw DdpSimError(kDdpSimBadHandle, "the scan was not set up by the library");
  Open &found = openOf(w[1], "the scan");
  if (w[2] == 0 || w[2] > found.scans.size()) throw DdpSimError(kDdpSimBadHandle, "the scan names no scan of the symbol");
  *open = &found;
  return found.scans[w[2] - 1];
}

void DdpSimLibrary::setScan(ddp__scan *out, std::uint32_t id, Open &open, Scan scan) {
  // Scans are only appended, and the size after appending serves as the number, so the first one
  // is 1. Earlier numbers stay valid, and finished scans remain until their symbol goes.
  open.scans.push_back(std::move(scan));
  *out = ddp__scan{{kScanTag, id, static_cast<std::uint32_t>(open.scans.size()), 0, 0, 0, 0, 0}};
}

// Resolves a graphic reference for the getters and insists on the kind the caller expects, so that
// a getter does not read fields filled for another kind. Its words are tag, symbol id, item plus
// one and element plus one.
const DdpSimSymbol::Element &DdpSimLibrary::elementOf(const ddp__gfx_reference *reference,
                                                      DdpSimSymbol::ElementKind kind) {
  need(reference, "the graphic reference");
  const std::uint32_t *w = reference->words;
  if (w[0] != kGraphicTag) throw DdpSimError(kDdpSimBadHandle, "the graphic reference is not one of the library");
  const Open &found = openOf(w[1], "the graphic reference");
  const Symbol &symbol = found.symbol;
  // The order matters: the item word is proven to be in range before it indexes the items to find
  // the number of elements.
  if (w[2] == 0 || w[2] > symbol.items.size() || w[3] == 0 || w[3] > symbol.items[w[2] - 1].elements.size()) {
    throw DdpSimError(kDdpSimBadHandle, "the graphic reference names no element of symbol " + inQuotes(found.name));
  }
  const Symbol::Element &element = symbol.items[w[2] - 1].elements[w[3] - 1];
  if (element.kind != kind) {
    throw DdpSimError(kDdpSimWrongKind, std::string("element ") + std::to_string(w[3] - 1) + " of item " +
                                            std::to_string(w[2] - 1) + " of symbol " + inQuotes(found.name) +
                                            " is " + (element.kind == Symbol::ElementKind::Other
                                                          ? "of type " + std::to_string(element.type)
                                                          : std::string("a ") + Symbol::kindName(element.kind)) +
                                            ", not a " + Symbol::kindName(kind));
  }
  return element;
}

// Symbols -----------------------------------------------------------------------------------------

void DdpSimLibrary::fileInfoNames(ddp__symbol_file_info *info, std::string &component, std::string &name) {
  need(info, "the symbol file info");
  // The trimmed path lets symbolPath add exactly one separator: "lib/" and "R1" lead to
  // "lib/R1.sym.json".
  component = componentPath(strings_.at(info->component, "the component string"));
  name = strings_.at(info->symbol, "the symbol name string");
  checkSymbolName(name);
}

// The output handle is cleared first, so after a failure it carries no tag and later calls refuse
// it. Names are checked before the mode, then the directory, then the file, and each has its own
// status.
int DdpSimLibrary::openSymbol(ddp__symbol_file_info *info, int mode, ddp__object *symbol) {
  need(symbol, "the symbol");
  *symbol = ddp__object{};
  Open open;
  fileInfoNames(info, open.component, open.name);
  if (mode != 1) throw DdpSimError(kDdpSimBadArgument, "mode " + std::to_string(mode) + ": symbols open for reading only (mode 1)");
  if (!isDirectory(open.component)) {
    throw DdpSimError(kDdpSimNoSuchComponent, "no component directory " + inQuotes(open.component));
  }
  const std::string path = symbolPath(open);
  if (!exists(path)) {
    throw DdpSimError(kDdpSimNoSuchSymbol, "no symbol " + inQuotes(open.name) + " in component " +
                                               inQuotes(open.component) + ": " + path + " does not exist");
  }
  holdForTests();
  // The symbol is still a local here: a file that cannot be read throws and leaves nothing
  // registered.
  open.symbol = DdpSimSymbolFile::read(path);
  return keepOpen(std::move(open), symbol);
}

// A test that must catch a process of the tool while it reads symbols names a FIFO in
// DDPSIM_HOLD: every symbol open waits on it until a writer has come and gone.
void DdpSimLibrary::holdForTests() {
  const char *hold = std::getenv("DDPSIM_HOLD");
  if (hold == nullptr || *hold == '\0') return;
  // Opening a FIFO for reading blocks until a writer opens it, and the loop then runs until that
  // writer closes it. A path that cannot be opened is ignored and the symbol opens as usual.
  if (std::FILE *fifo = std::fopen(hold, "rb")) {
    while (std::fgetc(fifo) != EOF) {
    }
    std::fclose(fifo);
  }
}

// Sets up an empty writable symbol in memory. The disk is not looked at, so a missing component
// directory or an existing file of the same name plays no part until closeSymbol.
int DdpSimLibrary::createSymbol(ddp__symbol_file_info *info, ddp__coord_info *coord, ddp__object *symbol) {
  need(symbol, "the symbol");
  *symbol = ddp__object{};
  Open open;
  fileInfoNames(info, open.component, open.name);
  need(coord, "the coordinate info");
  open.writable = true;
  // Copied, so the caller's text need not outlive the call; null is kept as an empty text.
  open.symbol.coordText = coord->text ? coord->text : "";
  open.symbol.coordValue = coord->value;
  open.symbol.unitsPerGrid = coord->units_per_grid;
  return keepOpen(std::move(open), symbol);
}

int DdpSimLibrary::keepOpen(Open open, ddp__object *symbol) {
  // Ids count upwards and are not handed out again after a close, so a handle to a closed symbol
  // fails rather than reaching a newer one, as long as the counter has not wrapped around.
  const std::uint32_t id = nextSymbol_++;
  // Has to be set before the move, because the strings bound to the symbol are claimed under this
  // id.
  open.id = id;
  open_.emplace(id, std::move(open));
  *symbol = symbolObject(id);
  return kDdpSimOk;
}

int DdpSimLibrary::closeSymbol(ddp__object *symbol, ddp__symbol_reg_info *info) {
  // A read-only symbol, null info or dead name string throws in these first steps and leaves the
  // symbol open. Once release begins, the handle is gone even if the write fails.
  Open &open = writableSymbol(symbol, "the symbol");
  need(info, "the registration info");
  // Copied before the read strings are released, since the name string may be one of them.
  open.symbol.registrationName = strings_.at(info->name, "the registration name string");
  open.symbol.registrationFlag = info->flag;
  // The symbol is released whatever the outcome: a writer goes on with its next symbol.
  releaseReadStrings(open);
  // Moved out of the table first, so the contents outlive the entry that closeOpen erases and can
  // still be written.
  Open closing = std::move(open);
  closeOpen(symbol->words[1]);
  writeFile(closing);
  return kDdpSimOk;
}

// Creates only the last level of the path; a missing parent is an error. Something in the way that
// is not a directory is reported separately, to give a clearer reason than the system's.
void DdpSimLibrary::makeComponentDirectory(const Open &open) {
  if (isDirectory(open.component)) return;
  std::error_code error;
  if (exists(open.component)) {
    throw DdpSimError(kDdpSimCannotWrite, "cannot write symbol " + inQuotes(open.name) + ": " +
                                              inQuotes(open.component) + " is not a directory");
  }
  if (!fs::create_directory(fs::u8path(open.component), error) || error) {
    throw DdpSimError(kDdpSimCannotWrite, "cannot create component directory " + inQuotes(open.component) +
                                              ": " + error.message());
  }
}

void DdpSimLibrary::writeFile(const Open &open) {
  // A link planted at the symbol's name is replaced, never followed.
  SafeFileWriter file(symbolPath(open), SafeFileWriter::TargetLink::Replace);
  // The writer delivers the text in pieces, and the first piece creates the directory and opens
  // the file. If the writer throws before producing anything, neither exists. A file that has
  // already failed is not opened again; the write below reports its error.
  writer_.write(open.symbol, [&](const char *data, std::size_t size) {
    if (!file.isOpen() && !file.failed()) {
      makeComponentDirectory(open);
      if (!file.open()) throw DdpSimError(kDdpSimCannotWrite, file.error());
    }
    if (!file.write(data, size)) throw DdpSimError(kDdpSimCannotWrite, file.error());
  });
  // A refusal leaves file uncommitted, and it discards its temporary: an earlier file stays whole.
  if (!file.commit()) throw DdpSimError(kDdpSimCannotWrite, file.error());
}

// Drops the symbol without writing it. This is how a symbol opened for reading is let go, and for
// a created one it discards the work. The strings go first because their list lives in the entry
// being erased.
int DdpSimLibrary::quitSymbol(ddp__object *symbol) {
  releaseReadStrings(symbolOf(symbol, "the symbol"));
  closeOpen(symbol->words[1]);
  return kDdpSimOk;
}

int DdpSimLibrary::getSymbolsUnderComponent(const char *component, ddp__string_array *names) {
  const std::string path = componentPath(need(component, "the component path"));
  need(names, "the string array");
  // Checked before the directory is read, so storage that was not made here is refused before
  // anything is written to it.
  auto array = madeHere(stringArrays_, names->strings, kNotAStringArray);
  if (!isDirectory(path)) throw DdpSimError(kDdpSimNoSuchComponent, "no component directory " + inQuotes(path));
  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator entry(fs::u8path(path), error), end; !error && entry != end; entry.increment(error)) {
    // Kept apart from the loop's error: an entry whose type cannot be determined is skipped, while
    // a failure of the listing itself ends the loop and is reported after it.
    std::error_code kindError;
    const std::string file = entry->path().filename().u8string();
#if defined(_WIN32)
    // A file named after a device (aux.sym.json) is looked at through the form that reaches it:
    // its own name reaches the device.
    const bool regular = SystemError::reservedElement(file).empty()
                             ? entry->is_regular_file(kindError)
                             : DirectoryFiles::kindOf(WindowsPath::reachable(path + "/" + file)) ==
                                   DirectoryFiles::Kind::File;
#else
    const bool regular = entry->is_regular_file(kindError);
#endif
    if (!regular) continue;
    const std::size_t suffix = std::strlen(kSuffix);
    // A file called just ".sym.json" is skipped too, as it would leave an empty name.
    // "R1.sym.json" has 11 characters, the ending 9, so "R1" remains.
    if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kSuffix) != 0) continue;
    const std::string name = file.substr(0, file.size() - suffix);
    // Lists only names that openSymbol would accept. Elsewhere than on Windows, for instance, a
    // file name may contain a backslash, which is refused there.
    if (refusal(name) == nullptr) found.push_back(name);
  }
  if (error) throw DdpSimError(kDdpSimCannotRead, "cannot list component directory " + inQuotes(path) + ": " + error.message());
  // The file system delivers entries in no particular order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  const int capacity = array->second;
  const int count = static_cast<int>(std::min<std::size_t>(found.size(), static_cast<std::size_t>(capacity)));
  for (int i = 0; i < count; ++i) {
    istr__string &slot = array->first[i];
    // A string left from an earlier filling is reused, so filling the same array repeatedly does
    // not pile up strings.
    if (!strings_.alive(slot)) slot = strings_.create();
    strings_.at(slot, "an array element") = found[static_cast<std::size_t>(i)];
  }
  names->count = count;
  // Reported only after the array has been filled. With 12 symbols and a capacity of 10 the caller
  // gets the first 10 names, a count of 10, and a message stating both numbers.
  if (found.size() > static_cast<std::size_t>(capacity)) {
    throw DdpSimError(kDdpSimOverCapacity, "component " + inQuotes(path) + " holds " + std::to_string(found.size()) +
                                               " symbols, the array only " + std::to_string(capacity));
  }
  return kDdpSimOk;
}

// Symbol settings ---------------------------------------------------------------------------------

int DdpSimLibrary::getCoordInfo(ddp__object *symbol, ddp__coord_info *info) {
  const Symbol &s = symbolOf(symbol, "the symbol").symbol;
  need(info, "the coordinate info");
  // Points into the symbol rather than to a copy, so the text must not be used after the symbol is
  // closed.
  info->text = s.coordText.c_str();
  info->value = s.coordValue;
  info->units_per_grid = s.unitsPerGrid;
  return kDdpSimOk;
}

int DdpSimLibrary::getGridInfo(ddp__object *symbol, ddp__grid_info *info) {
  const Symbol &s = symbolOf(symbol, "the symbol").symbol;
  need(info, "the grid info");
  info->real1 = s.gridReal1;
  info->real2 = s.gridReal2;
  info->real3 = s.gridReal3;
  info->int1 = s.gridInts[0];
  info->int2 = s.gridInts[1];
  info->int3 = s.gridInts[2];
  info->int4 = s.gridInts[3];
  info->int5 = s.gridInts[4];
  return kDdpSimOk;
}

int DdpSimLibrary::getDotSetup(ddp__object *symbol, ddp__dot_info *info) {
  const Symbol &s = symbolOf(symbol, "the symbol").symbol;
  need(info, "the dot set-up");
  info->style = s.dotStyle;
  info->radius = s.dotRadius;
  info->dots_on_rips = s.dotsOnRips;
  return kDdpSimOk;
}

int DdpSimLibrary::setupDot(ddp__object *symbol, ddp__dot_info *info) {
  Symbol &s = writableSymbol(symbol, "the symbol").symbol;
  need(info, "the dot set-up");
  s.dotStyle = info->style;
  s.dotRadius = info->radius;
  s.dotsOnRips = info->dots_on_rips;
  return kDdpSimOk;
}

int DdpSimLibrary::setSymbolOrigin(ddp__object *symbol, ddp__location *origin) {
  Symbol &s = writableSymbol(symbol, "the symbol").symbol;
  need(origin, "the origin");
  s.origin = ddp__point{origin->x, origin->y};
  return kDdpSimOk;
}

int DdpSimLibrary::getSymbolOrigin(ddp__object *symbol, ddp__location *origin) {
  const Symbol &s = symbolOf(symbol, "the symbol").symbol;
  need(origin, "the origin");
  origin->x = s.origin.x;
  origin->y = s.origin.y;
  return kDdpSimOk;
}

// A handle to the symbol itself gives the extent of the whole symbol, a handle to an item that
// item's box, in the order x1, y1, x2, y2. A property is refused.
int DdpSimLibrary::getItemExtent(ddp__object *item, double box[4]) {
  Target target = resolve(item, "the item");
  need(box, "the box");
  if (target.property) throw DdpSimError(kDdpSimWrongKind, describe(target) + " has no extent");
  if (!target.item) {
    target.open->symbol.extentOf(box);
    return kDdpSimOk;
  }
  const Symbol::Box itemBox = Symbol::itemBox(*target.item);
  box[0] = itemBox.x1;
  box[1] = itemBox.y1;
  box[2] = itemBox.x2;
  box[3] = itemBox.y2;
  return kDdpSimOk;
}

int DdpSimLibrary::referenceType(ddp__object *reference) {
  Target target = resolve(reference, "the reference");
  // Tested first because the target of an item's property has its item set as well, and would
  // otherwise be reported as the item.
  if (target.property) return kPropertyType;
  if (!target.item) return kSymbolType;
  return Symbol::referenceType(*target.item);
}

// Scans -------------------------------------------------------------------------------------------

int DdpSimLibrary::setupAreaScan(ddp__object *symbol, double box[4], ddp__scan *scan) {
  Open &open = symbolOf(symbol, "the symbol");
  need(box, "the box");
  need(scan, "the scan");
  Scan area;
  area.kind = Scan::Kind::Items;
  const std::uint32_t id = symbol->words[1];
  for (std::size_t i = 0; i < open.symbol.items.size(); ++i) {
    const Symbol::Box itemBox = Symbol::itemBox(open.symbol.items[i]);
    // An item with an empty box cannot meet any area, so it is always included instead of being
    // lost. The references are gathered now: items added after this call are not part of the scan.
    if (itemBox.empty || itemBox.meets(box)) area.references.push_back(itemObject(id, static_cast<std::uint32_t>(i)));
  }
  setScan(scan, id, open, std::move(area));
  return kDdpSimOk;
}

int DdpSimLibrary::setupPropertyScan(ddp__object *owner, ddp__scan *scan) {
  Target target = resolve(owner, "the owner");
  need(scan, "the scan");
  if (target.property) throw DdpSimError(kDdpSimWrongKind, describe(target) + " owns no properties");
  Scan properties;
  properties.kind = Scan::Kind::Properties;
  // The owner word is 0 for the symbol and the index plus one for an item. Two properties on the
  // item at index 3 become the words 4, 1 and 4, 2.
  const auto add = [&](std::uint32_t ownerWord, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      properties.references.push_back(ddp__object{{kObjectTag, target.id, ownerWord, static_cast<std::uint32_t>(i + 1)}});
    }
  };
  // For an item the scan covers its own properties. For a symbol it covers the symbol's own first,
  // then those of its graphics items; the properties of pins are left out and need a scan of the
  // pin.
  if (target.item) {
    add(target.itemIndex + 1, target.item->properties.size());
  } else {
    const Symbol &s = target.open->symbol;
    add(0, s.properties.size());
    for (std::size_t i = 0; i < s.items.size(); ++i) {
      if (s.items[i].kind == Symbol::ItemKind::Graphics) add(static_cast<std::uint32_t>(i + 1), s.items[i].properties.size());
    }
  }
  // Has to be read before the scan is moved away on the next line.
  const bool empty = properties.references.empty();
  setScan(scan, target.id, *target.open, std::move(properties));
  // Not a throw: the scan has been set up and may be stepped, and its first step reports the end.
  if (empty) return record(kDdpSimNoProperties, describe(target) + " has no properties; the scan is empty");
  return kDdpSimOk;
}

int DdpSimLibrary::setupGraphicsScan(ddp__object *item, ddp__scan *scan) {
  Target target = resolve(item, "the item");
  need(scan, "the scan");
  if (!target.item || target.property || target.item->kind != Symbol::ItemKind::Graphics) {
    throw DdpSimError(kDdpSimWrongKind, describe(target) + " is not a graphics item");
  }
  Scan graphics;
  graphics.kind = Scan::Kind::Graphics;
  // A graphics scan keeps no list of references, only the item and a position; each step works out
  // its reference from these.
  graphics.item = target.itemIndex;
  setScan(scan, target.id, *target.open, std::move(graphics));
  return kDdpSimOk;
}

int DdpSimLibrary::scanNext(ddp__object *reference, ddp__scan *scan) {
  Open *open = nullptr;
  Scan &s = scanOf(scan, &open);
  need(reference, "the reference");
  if (s.kind == Scan::Kind::Graphics) {
    throw DdpSimError(kDdpSimWrongKind, "a graphics scan steps with ddp__scan_next_graphical");
  }
  // The end is how every scan stops: a status, not a throw, which would cost more than the step.
  if (s.next >= s.references.size()) {
    // The position is not advanced and the caller's reference is not written, so any further step
    // reports the end again.
    return recordEnd(open->name, s.references.size(), 0);
  }
  *reference = s.references[s.next++];
  return kDdpSimOk;
}

int DdpSimLibrary::scanNextGraphical(ddp__gfx_reference *reference, ddp__scan *scan) {
  Open *open = nullptr;
  Scan &s = scanOf(scan, &open);
  need(reference, "the graphic reference");
  if (s.kind != Scan::Kind::Graphics) {
    throw DdpSimError(kDdpSimWrongKind, "only a graphics scan steps with ddp__scan_next_graphical");
  }
  const std::size_t count = open->symbol.items[s.item].elements.size();
  if (s.next >= count) {
    // The index plus one marks this as a graphics scan for recordEnd, where 0 would mean a scan of
    // references.
    return recordEnd(open->name, count, static_cast<std::size_t>(s.item) + 1);
  }
  const std::uint32_t *w = scan->words;
  *reference = ddp__gfx_reference{{kGraphicTag, w[1], s.item + 1, static_cast<std::uint32_t>(s.next + 1), 0, 0, 0}};
  ++s.next;
  return kDdpSimOk;
}

// Pins and properties -----------------------------------------------------------------------------

DdpSimSymbol::TextAttr DdpSimLibrary::textAttrFrom(const ddp__text_attr &attr) {
  Symbol::TextAttr result;
  result.rotation = attr.rotation;
  result.justification = attr.justification;
  result.height = attr.char_height;
  result.at = ddp__point{attr.x, attr.y};
  // Copies the text, so the symbol does not depend on the caller's string afterwards. A dead
  // handle throws here.
  result.font = strings_.at(attr.font, "the font string");
  std::copy(attr.extent, attr.extent + 4, result.extent);
  result.color = attr.color;
  result.mirrored = attr.mirrored;
  result.textFlag = attr.attr_flag;
  return result;
}

void DdpSimLibrary::textAttrTo(const DdpSimSymbol::TextAttr &from, ddp__text_attr &to) {
  // Goes first so that a dead font string throws before any other field has been changed.
  strings_.at(to.font, "the font string") = from.font;
  to.rotation = from.rotation;
  to.justification = from.justification;
  to.char_height = from.height;
  to.x = from.at.x;
  to.y = from.at.y;
  std::copy(from.extent, from.extent + 4, to.extent);
  to.color = from.color;
  to.mirrored = from.mirrored;
  to.attr_flag = from.textFlag;
}

// Builds a complete copy before anything is stored, so a dead string handle makes the calling add
// method fail with the symbol unchanged.
DdpSimSymbol::Property DdpSimLibrary::propertyFrom(const ddp__property_info &info) {
  Symbol::Property property;
  property.name = strings_.at(info.name, "the property name string");
  property.value = strings_.at(info.value, "the property value string");
  property.code = info.code;
  property.hidden = info.hidden;
  property.flag1 = info.flag1;
  property.fixed = info.fixed;
  property.flag2 = info.flag2;
  property.attr = textAttrFrom(info.attr);
  return property;
}

int DdpSimLibrary::getPinInfo(ddp__object *item, ddp__pin_info *info) {
  Target target = resolve(item, "the item");
  need(info, "the pin info");
  if (!target.item || target.property || target.item->kind != Symbol::ItemKind::Pin) {
    throw DdpSimError(kDdpSimWrongKind, describe(target) + " is not a pin");
  }
  // The string must already be alive; it is checked before the coordinates, so a bad one leaves
  // them untouched.
  strings_.at(info->handle, "the pin handle string") = target.item->handle;
  info->x = target.item->at.x;
  info->y = target.item->at.y;
  return kDdpSimOk;
}

int DdpSimLibrary::getPropertyInfo(ddp__object *property, ddp__property_info *info) {
  Target target = resolve(property, "the property");
  need(info, "the property info");
  if (!target.property) throw DdpSimError(kDdpSimWrongKind, describe(target) + " is not a property");
  const Symbol::Property &p = *target.property;
  // Every string first, so a bad one leaves the structure as it was.
  std::string &name = strings_.at(info->name, "the property name string");
  std::string &value = strings_.at(info->value, "the property value string");
  // The result is dropped on purpose: this call only checks the handle ahead of the writes, and
  // textAttrTo looks it up again.
  strings_.at(info->attr.font, "the font string");
  name = p.name;
  value = p.value;
  info->code = p.code;
  textAttrTo(p.attr, info->attr);
  info->hidden = p.hidden;
  info->flag1 = p.flag1;
  info->fixed = p.fixed;
  info->flag2 = p.flag2;
  bindToSymbol(*target.open, info->name);
  bindToSymbol(*target.open, info->value);
  bindToSymbol(*target.open, info->attr.font);
  return kDdpSimOk;
}

// Readers make a structure for every read and never release its strings; tied to the symbol they
// were read from, they go when it does, instead of piling up for the life of the process.
void DdpSimLibrary::bindToSymbol(Open &open, istr__string string) {
  // The claim records the symbol's id as the string's owner, which releaseReadStrings compares
  // later. Only a string whose claim returns true is put on this symbol's list.
  if (strings_.claim(string, open.id)) open.readStrings.push_back(string);
}

void DdpSimLibrary::releaseReadStrings(Open &open) {
  for (istr__string string : open.readStrings) {
    // The caller may have deleted the string since, or it may now belong to another symbol, so it
    // is removed only while this symbol is still its recorded owner.
    if (strings_.ownerOf(string) == open.id) strings_.remove(string, "a read string");
  }
  open.readStrings.clear();
}

int DdpSimLibrary::addPin(ddp__object *symbol, ddp__location *location, ddp__property_info *first, ddp__object *pin) {
  Open &open = writableSymbol(symbol, "the symbol");
  need(location, "the pin location");
  need(pin, "the pin");
  Symbol::Item item;
  item.kind = Symbol::ItemKind::Pin;
  item.at = ddp__point{location->x, location->y};
  // The first property is optional. It is converted before the pin counter moves and before the
  // item is added, so a bad string leaves both unchanged.
  if (first) item.properties.push_back(propertyFrom(*first));
  // Handles are numbered within the symbol, and the counter is raised before use: at 2 it becomes
  // 3 and the pin is called "P3".
  item.handle = "P" + std::to_string(++open.pins);
  open.symbol.items.push_back(std::move(item));
  *pin = itemObject(symbol->words[1], static_cast<std::uint32_t>(open.symbol.items.size() - 1));
  return kDdpSimOk;
}

int DdpSimLibrary::addProperty(ddp__object *owner, ddp__property_info *info, ddp__object *property) {
  Target target = resolve(owner, "the owner");
  need(info, "the property info");
  need(property, "the property");
  if (!target.open->writable) {
    throw DdpSimError(kDdpSimReadOnly, "symbol " + inQuotes(target.open->name) + " was opened for reading");
  }
  if (target.property || (target.item && target.item->kind == Symbol::ItemKind::Other)) {
    throw DdpSimError(kDdpSimWrongKind, describe(target) + " cannot own properties");
  }
  Symbol::Property added = propertyFrom(*info);
  std::vector<Symbol::Property> &list = *target.owner;
  // Names are unique within an owner. A property with a known name is replaced in its place, so
  // its position, and any handle that names it, stays the same.
  auto same = std::find_if(list.begin(), list.end(), [&](const Symbol::Property &p) { return p.name == added.name; });
  if (same != list.end()) {
    *same = std::move(added);
  } else {
    list.push_back(std::move(added));
    // Appending may move the vector's storage and invalidate the iterator, so it is taken afresh
    // before the handle's position is worked out from it.
    same = list.end() - 1;
  }
  *property = ddp__object{{kObjectTag, target.id, target.item ? target.itemIndex + 1 : 0,
                           static_cast<std::uint32_t>(same - list.begin() + 1)}};
  return kDdpSimOk;
}

// Graphics ----------------------------------------------------------------------------------------

std::vector<ddp__point> DdpSimLibrary::pointsFrom(const ddp__point_info &list) {
  auto found = madeHere(pointLists_, list.points, kNotAPointList);
  // The count is filled in by the caller, so it is held against the registered capacity: with a
  // capacity of 8, a count of 9 is refused and the copy never reads the guard slots.
  if (list.count < 0 || list.count > found->second) {
    throw DdpSimError(kDdpSimOverCapacity, "the point list counts " + std::to_string(list.count) +
                                               " points but holds " + std::to_string(found->second));
  }
  return std::vector<ddp__point>(list.points, list.points + list.count);
}

void DdpSimLibrary::pointsTo(const std::vector<ddp__point> &points, std::int32_t aux, ddp__point_info &list) {
  auto found = madeHere(pointLists_, list.points, kNotAPointList);
  const std::size_t capacity = static_cast<std::size_t>(found->second);
  // Copies as many points as fit and only then reports the shortage. For 12 points and a capacity
  // of 8 the list holds the first 8 with a count of 8, and the message names both numbers, so the
  // caller can retry with a larger list.
  const std::size_t count = std::min(points.size(), capacity);
  std::copy(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(count), list.points);
  list.count = static_cast<std::int32_t>(count);
  list.aux = aux;
  if (points.size() > capacity) {
    throw DdpSimError(kDdpSimOverCapacity, "the element has " + std::to_string(points.size()) +
                                               " points, the list holds " + std::to_string(capacity));
  }
}

// Shared last step of the add methods for shapes and text: each call makes a new graphics item
// holding a single element. The check that the symbol is writable happens here, after the caller's
// structures have been read.
int DdpSimLibrary::addGraphic(ddp__object *symbol, DdpSimSymbol::Element element, ddp__object *item) {
  Open &open = writableSymbol(symbol, "the symbol");
  need(item, "the item");
  Symbol::Item graphics;
  graphics.kind = Symbol::ItemKind::Graphics;
  graphics.elements.push_back(std::move(element));
  open.symbol.items.push_back(std::move(graphics));
  *item = itemObject(symbol->words[1], static_cast<std::uint32_t>(open.symbol.items.size() - 1));
  return kDdpSimOk;
}

int DdpSimLibrary::addArc(ddp__object *symbol, ddp__polyline_info *attrs, ddp__arc_info *arc, ddp__object *item) {
  need(attrs, "the line attributes");
  need(arc, "the arc");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Arc;
  // The order matters: getArcInfo reads these three points back by index.
  e.points = {{arc->x1, arc->y1}, {arc->x2, arc->y2}, {arc->x3, arc->y3}};
  e.center = ddp__point{arc->center_x, arc->center_y};
  e.width = attrs->width;
  e.style = attrs->style;
  e.color = attrs->color;
  return addGraphic(symbol, std::move(e), item);
}

int DdpSimLibrary::addCircle(ddp__object *symbol, ddp__polygon_info *attrs, ddp__circle_info *circle, ddp__object *item) {
  need(attrs, "the closed-shape attributes");
  need(circle, "the circle");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Circle;
  e.center = ddp__point{circle->center_x, circle->center_y};
  e.radius = circle->radius;
  e.width = attrs->width;
  e.style = attrs->style;
  e.color = attrs->color;
  e.attr1 = attrs->attr1;
  e.attr2 = attrs->attr2;
  return addGraphic(symbol, std::move(e), item);
}

int DdpSimLibrary::addPolyline(ddp__object *symbol, ddp__polyline_info *attrs, ddp__point_info *points, ddp__object *item) {
  need(attrs, "the line attributes");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Polyline;
  // Also checks the list for null, so it has to stay ahead of the line that reads aux. The points
  // are copied, and the caller may reuse or delete the list afterwards.
  e.points = pointsFrom(*need(points, "the point list"));
  e.aux = points->aux;
  e.width = attrs->width;
  e.style = attrs->style;
  e.color = attrs->color;
  return addGraphic(symbol, std::move(e), item);
}

int DdpSimLibrary::addPolygon(ddp__object *symbol, ddp__polygon_info *attrs, ddp__point_info *points, ddp__object *item) {
  need(attrs, "the closed-shape attributes");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Polygon;
  e.points = pointsFrom(*need(points, "the point list"));
  e.aux = points->aux;
  e.width = attrs->width;
  e.style = attrs->style;
  e.color = attrs->color;
  e.attr1 = attrs->attr1;
  e.attr2 = attrs->attr2;
  return addGraphic(symbol, std::move(e), item);
}

int DdpSimLibrary::addRectangle(ddp__object *symbol, ddp__rect_info *rect, ddp__object *item) {
  need(rect, "the rectangle");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Rectangle;
  e.width = rect->width;
  e.style = rect->style;
  e.color = rect->color;
  e.attr1 = rect->attr1;
  e.attr2 = rect->attr2;
  // The corners are kept as given, without ordering them, and getRectangleInfo returns them in the
  // same sequence.
  e.corners[0] = rect->x1;
  e.corners[1] = rect->y1;
  e.corners[2] = rect->x2;
  e.corners[3] = rect->y2;
  return addGraphic(symbol, std::move(e), item);
}

int DdpSimLibrary::addText(ddp__object *symbol, ddp__text_info *text, ddp__object *item) {
  need(text, "the text info");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Text;
  e.text = strings_.at(text->text, "the text string");
  e.attr = textAttrFrom(text->attr);
  return addGraphic(symbol, std::move(e), item);
}

int DdpSimLibrary::addDot(ddp__object *symbol, ddp__location *location, ddp__object *item) {
  need(location, "the dot location");
  Symbol::Element e;
  e.kind = Symbol::ElementKind::Dot;
  e.at = ddp__point{location->x, location->y};
  return addGraphic(symbol, std::move(e), item);
}

// Does not go through elementOf, which demands a known kind: this is the call that tells a caller
// which getter fits the element. It therefore repeats the checks on the handle, but accepts every
// kind.
int DdpSimLibrary::getGraphicType(ddp__gfx_reference *reference, int *type) {
  need(reference, "the graphic reference");
  need(type, "the type");
  const std::uint32_t *w = reference->words;
  if (w[0] != kGraphicTag) throw DdpSimError(kDdpSimBadHandle, "the graphic reference is not one of the library");
  auto found = open_.find(w[1]);
  if (found == open_.end()) throw DdpSimError(kDdpSimBadHandle, "the graphic reference belongs to a symbol that is not open");
  const Symbol &s = found->second.symbol;
  if (w[2] == 0 || w[2] > s.items.size() || w[3] == 0 || w[3] > s.items[w[2] - 1].elements.size()) {
    throw DdpSimError(kDdpSimBadHandle, "the graphic reference names no element of symbol " + inQuotes(found->second.name));
  }
  *type = Symbol::graphicType(s.items[w[2] - 1].elements[w[3] - 1]);
  return kDdpSimOk;
}

int DdpSimLibrary::getArcInfo(ddp__gfx_reference *reference, ddp__arc_info *arc, ddp__polyline_info *attrs) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Arc);
  need(arc, "the arc");
  need(attrs, "the line attributes");
  *arc = ddp__arc_info{e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y,
                       e.points[2].x, e.points[2].y, e.center.x,    e.center.y};
  *attrs = ddp__polyline_info{e.width, e.style, e.color};
  return kDdpSimOk;
}

int DdpSimLibrary::getCircleInfo(ddp__gfx_reference *reference, ddp__circle_info *circle, ddp__polygon_info *attrs) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Circle);
  need(circle, "the circle");
  need(attrs, "the closed-shape attributes");
  *circle = ddp__circle_info{e.center.x, e.center.y, e.radius};
  *attrs = ddp__polygon_info{e.width, e.style, e.color, e.attr1, e.attr2};
  return kDdpSimOk;
}

int DdpSimLibrary::getLineInfo(ddp__gfx_reference *reference, ddp__location *from, ddp__location *to,
                               ddp__polyline_info *attrs) {
  // No add method here makes a line element; a two-point line added through addPolyline is a
  // polyline, and this getter refuses it.
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Line);
  need(from, "the start");
  need(to, "the end");
  need(attrs, "the line attributes");
  *from = ddp__location{e.from.x, e.from.y};
  *to = ddp__location{e.to.x, e.to.y};
  *attrs = ddp__polyline_info{e.width, e.style, e.color};
  return kDdpSimOk;
}

int DdpSimLibrary::getPolylineInfo(ddp__gfx_reference *reference, ddp__polyline_info *attrs, ddp__point_info *points) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Polyline);
  need(attrs, "the line attributes");
  need(points, "the point list");
  *attrs = ddp__polyline_info{e.width, e.style, e.color};
  // Comes after the attributes are set, so when the list is too small the caller still has the
  // attributes and the points that fitted.
  pointsTo(e.points, e.aux, *points);
  return kDdpSimOk;
}

int DdpSimLibrary::getPolygonInfo(ddp__gfx_reference *reference, ddp__polygon_info *attrs, ddp__point_info *points) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Polygon);
  need(attrs, "the closed-shape attributes");
  need(points, "the point list");
  *attrs = ddp__polygon_info{e.width, e.style, e.color, e.attr1, e.attr2};
  pointsTo(e.points, e.aux, *points);
  return kDdpSimOk;
}

int DdpSimLibrary::getRectangleInfo(ddp__gfx_reference *reference, ddp__rect_info *rect) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Rectangle);
  need(rect, "the rectangle");
  rect->width = e.width;
  rect->style = e.style;
  rect->color = e.color;
  rect->attr1 = e.attr1;
  rect->attr2 = e.attr2;
  rect->x1 = e.corners[0];
  rect->y1 = e.corners[1];
  rect->x2 = e.corners[2];
  rect->y2 = e.corners[3];
  return kDdpSimOk;
}

int DdpSimLibrary::getTextInfo(ddp__gfx_reference *reference, ddp__text_info *text) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Text);
  need(text, "the text info");
  // Both strings are looked up before the first write, so a dead one leaves the structure as it
  // was.
  std::string &content = strings_.at(text->text, "the text string");
  strings_.at(text->attr.font, "the font string");
  content = e.text;
  textAttrTo(e.attr, text->attr);
  // elementOf returns only the element, so the symbol is looked up again here in order to tie the
  // two strings to its lifetime.
  auto open = open_.find(reference->words[1]);
  if (open != open_.end()) {
    bindToSymbol(open->second, text->text);
    bindToSymbol(open->second, text->attr.font);
  }
  return kDdpSimOk;
}

int DdpSimLibrary::getDotInfo(ddp__gfx_reference *reference, ddp__location *location) {
  const Symbol::Element &e = elementOf(reference, Symbol::ElementKind::Dot);
  need(location, "the dot location");
  *location = ddp__location{e.at.x, e.at.y};
  return kDdpSimOk;
}

// Strings and paths -------------------------------------------------------------------------------

int DdpSimLibrary::getHardPathName(istr__string soft, istr__string hard) {
  // Taken as a copy, so the soft and hard strings may be the same one.
  const std::string text = strings_.at(soft, "the soft path string");
  std::string &result = strings_.at(hard, "the hard path string");
  if (text.size() < 2 || text[0] != '$') {
    result = text;
    return kDdpSimOk;
  }
  // Finds the end of a variable name made of letters, digits and underscores. For "$LIB/a/b" it
  // stops at 4, which leaves the name "LIB" and the rest "/a/b"; with LIB set to "/data" the
  // result is "/data/a/b". The cast is needed because isalnum is undefined for negative character
  // values.
  std::size_t end = 1;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  // No name follows the dollar sign, as in "$/a" or "${LIB}", so the text is passed on unchanged.
  if (end == 1) {
    result = text;
    return kDdpSimOk;
  }
  const std::string name = text.substr(1, end - 1);
  const char *value = std::getenv(name.c_str());
  // Only an unset variable is an error; one set to an empty text just drops out of the path.
  if (value == nullptr) {
    throw DdpSimError(kDdpSimNoSuchVariable, "soft path " + inQuotes(text) + ": environment variable " + inQuotes(name) +
                                                 " is not set");
  }
  // Only the variable at the very start is replaced; a later dollar sign stays as it is.
  result = value + text.substr(end);
  return kDdpSimOk;
}

int DdpSimLibrary::istrNew(istr__string *string) {
  *need(string, "the string handle") = strings_.create();
  return kDdpSimOk;
}

int DdpSimLibrary::istrDelete(istr__string *string) {
  // A handle that is not alive throws here and keeps its value; after a removal the caller's
  // variable is set to 0, though other copies of the handle are not.
  strings_.remove(*need(string, "the string handle"), "the string");
  *string = 0;
  return kDdpSimOk;
}

// The pointer leads into the stored string, so it is valid only until that string is changed or
// removed.
const char *DdpSimLibrary::istrCString(istr__string string) { return strings_.at(string, "the string").c_str(); }

int DdpSimLibrary::istrCopyFromStatic(const char *text, istr__string string) {
  need(text, "the text");
  strings_.at(string, "the string") = text;
  return kDdpSimOk;
}
