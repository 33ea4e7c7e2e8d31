#include "TqLibraryFile.h"
#include "TqLibraryFileCells.h"

#include <cerrno>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxStatus.h"
#include "SafeFileWriter.h"
#include "SystemCalls.h"
#include "SystemError.h"
#include "TqArc.h"
#include "TqCell.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqFunction.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLine2D.h"
#include "TqPartElectrical.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPortBundled.h"
#include "TqPortMapAssociation.h"
#include "TqPortMapBundled.h"
#include "TqPortMapEnd.h"
#include "TqPortMapReference.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "TqRectangle.h"
#include "TqStrategyPort.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"
#include "TqUtil.h"

using Json = nlohmann::ordered_json;

namespace {
const char *const kFormat = "host-library";
const int kVersion = 1;

void report(KxStatus *status, const char *number, const char *arg1, const char *arg2,
            const char *arg3 = nullptr) {
  TqLibDMPI::registerMessages();
  KxMessage message(TqLibDMPI::MessageGroup, number, arg1, arg2, arg3);
  if (status != nullptr) {
    status->addMessage(new KxMessage(message));
    status->markFailure();
  }
  KxMessageSink::record(message);
}

// Writing ----------------------------------------------------------------------------------

// Writes JSON text laid out as Json::dump(2) does, but for points, boxes and the objects begun as
// one line, straight from the model: a tree of a large library, then its text, cost several
// times the time and memory of the text alone.
class TextWriter {
 public:
  // A strict writer throws for a text that is not UTF-8, which JSON cannot hold; a canonical one
  // (for dumps and comparisons) copies such a text's bytes as they are, so it never throws.
  enum Mode { Strict, Canonical };
  // Takes the text whenever it has grown to a piece, and leaves it empty.
  using Sink = std::function<void(std::string &)>;
  static constexpr size_t kPiece = 1u << 20;

  // Without a sink the text grows to the whole; with one it holds at most about a piece, so that
  // a cell of any size is written out as it goes (a cell of 100,000 pins is some 300 MB of text).
  explicit TextWriter(std::string &text, Mode textMode = Strict, Sink pieces = nullptr)
      : target(text), mode(textMode), sink(std::move(pieces)) {}

  // Moves what is written so far to the text; call before reading the text.
  void flush() {
    target.append(staged, used);
    used = 0;
    spill();
  }

  void beginObject() { open('{', '}', false); }
  void beginArray() { open('[', ']', false); }
  // An object written on one line, with everything in it: a property or a port map, of which a
  // library holds several per pin, is then one line instead of a dozen.
  void beginLineObject() { open('{', '}', true); }
  void end() {
    const Level level = levels.back();
    levels.pop_back();
    if (!level.first && !level.oneLine) lineBreak(false);
    put(level.close);
  }
  // An object member's name; its value follows.
  // Keys are literals: their length is known here, and a key goes into the block in one piece.
  template <size_t N>
  TextWriter &key(const char (&name)[N]) {
    static_assert(N < 256, "keys are short names");
    constexpr size_t length = N - 1;
    item();
    if (length + 4 > sizeof(staged) - used) flush();
    char *at = staged + used;
    *at++ = '"';
    std::memcpy(at, name, length);
    std::memcpy(at + length, "\": ", 3);
    used += length + 4;
    keyed = true;
    return *this;
  }
  void value(bool flag) {
    item();
    put(flag ? "true" : "false");
  }
  void value(int number) {
    item();
    putNumber(number);
  }
  void value(double number) {
    item();
    put(Json(number).dump());
  }
  void value(const char *text) {
    item();
    const char *end = text;
    bool plain = true;
    for (; *end != '\0'; ++end) {
      const unsigned char c = static_cast<unsigned char>(*end);
      plain = plain && c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
    }
    if (plain) {
      put('"');
      put(text, static_cast<size_t>(end - text));
      put('"');
    } else if (mode == Strict) {
      // Escapes and the UTF-8 check (which throws) as the library does them.
      put(Json(text).dump());
    } else {
      try {
        put(Json(text).dump());
      } catch (const std::exception &) {
        rawText(text, end);
      }
    }
  }
  // Bytes written so far, given to the sink or not.
  unsigned long long position() const { return emitted + target.size() + used; }
  // The next object's opening brace is at this position: it is stored in at.
  void noteNextOpening(unsigned long long *at) { openedAt = at; }
  // A value another writer of the same mode wrote at the same level: size bytes of the file path
  // from offset, which copy puts into the output as they stand, after all written before them.
  using Copier = std::function<void(const std::string &path, unsigned long long offset,
                                    unsigned long long size)>;
  void copyValue(const Copier &copy, const std::string &path, unsigned long long offset,
                 unsigned long long size) {
    if (!sink) throw std::logic_error("a copied value needs a writer with a sink");
    item();
    target.append(staged, used);
    used = 0;
    emitted += target.size();
    sink(target);
    target.clear();
    copy(path, offset, size);
    emitted += size;
  }
  // Coordinates and boxes go on one line, "[x, y]": a library holds millions of them, and a line
  // of its own for every number was a quarter of a saved file.
  void pair(int x, int y) {
    const int numbers[] = {x, y};
    numberRow(numbers, 2);
  }
  void quad(int a, int b, int c, int d) {
    const int numbers[] = {a, b, c, d};
    numberRow(numbers, 4);
  }

 private:
  struct Level {
    char close;
    bool first;
    bool oneLine;
  };
  void numberRow(const int *numbers, int count) {
    item();
    put('[');
    for (int i = 0; i < count; ++i) {
      if (i > 0) put(", ", 2);
      putNumber(numbers[i]);
    }
    put(']');
  }
  void putNumber(int number) {
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits), number);
    put(digits, static_cast<size_t>(written.ptr - digits));
  }
  void open(char opening, char closing, bool oneLine) {
    item();
    if (openedAt != nullptr) {
      *openedAt = position();
      openedAt = nullptr;
    }
    put(opening);
    levels.push_back({closing, true, oneLine || (!levels.empty() && levels.back().oneLine)});
  }
  // Starts a value: after its key in an object, on a line of its own in an array.
  void item() {
    if (keyed) {
      keyed = false;
      return;
    }
    if (levels.empty()) return;
    Level &level = levels.back();
    if (level.oneLine) {
      if (!level.first) put(", ", 2);
    } else {
      lineBreak(!level.first);
    }
    level.first = false;
  }
  // A new line indented to the current level, after a comma when asked. This runs for every line
  // of a saved library: with room in the block, the break and indentation go in as one copy of a
  // fixed 64 bytes (a few vector moves), of which the bytes past the indentation are written over
  // by what follows.
  void lineBreak(bool comma) {
    static const char breakAndSpaces[] =
        ",\n                                                              ";
    constexpr size_t fixedCopy = 64;
    static_assert(sizeof(breakAndSpaces) == fixedCopy + 1, "a fixed copy may start at the break");
    const size_t spaces = 2 * levels.size();
    const char *from = breakAndSpaces + (comma ? 0 : 1);
    const size_t length = (comma ? 2 : 1) + spaces;
    if (length < fixedCopy && sizeof(staged) - used >= fixedCopy) {
      std::memcpy(staged + used, from, fixedCopy);
      used += length;
      return;
    }
    const size_t spacesHeld = sizeof(breakAndSpaces) - 3;
    size_t left = spaces;
    const size_t first = std::min(left, spacesHeld);
    put(from, (comma ? 2 : 1) + first);
    for (left -= first; left > 0; left -= std::min(left, spacesHeld)) {
      put(breakAndSpaces + 2, std::min(left, spacesHeld));
    }
  }
  // The text quoted with JSON's escapes for quotes, backslashes and control characters, every other
  // byte as it is.
  void rawText(const char *text, const char *end) {
    put('"');
    for (const char *at = text; at != end; ++at) {
      const unsigned char c = static_cast<unsigned char>(*at);
      if (c == '"' || c == '\\') {
        put('\\');
        put(static_cast<char>(c));
      } else if (c < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
        put(escaped);
      } else {
        put(static_cast<char>(c));
      }
    }
    put('"');
  }

  // Values are a few bytes each and a library has millions: they are gathered here and reach the
  // text a block at a time.
  void put(const char *data, size_t size) {
    if (size > sizeof(staged) - used) {
      flush();
      if (size > sizeof(staged)) {
        target.append(data, size);
        spill();
        return;
      }
    }
    std::memcpy(staged + used, data, size);
    used += size;
  }
  void put(const char *text) { put(text, std::strlen(text)); }
  void put(const std::string &text) { put(text.data(), text.size()); }
  void put(char c) {
    if (used == sizeof(staged)) flush();
    staged[used++] = c;
  }

  void spill() {
    if (!sink || target.size() < kPiece) return;
    emitted += target.size();
    sink(target);
    target.clear();
  }

  std::string &target;
  char staged[8192];
  size_t used = 0;
  unsigned long long emitted = 0;
  unsigned long long *openedAt = nullptr;
  Mode mode;
  Sink sink;
  std::vector<Level> levels;
  bool keyed = false;
};

void properties(TextWriter &w, const TqDbObject &object) {
  w.key("properties").beginArray();
  for (int i = 0; i < object.getPropertyCount(); ++i) {
    const TqProperty *property = object.getPropertyAt(i);
    w.beginLineObject();
    w.key("name").value(property->getName()->c_str());
    w.key("value").value(property->getValue()->c_str());
    if (const TqDisplayAttrProperty *attr = property->getDisplayAttr()) {
      w.key("display").beginObject();
      w.key("at").pair(attr->getLocation()->getX(), attr->getLocation()->getY());
      w.key("box").quad(attr->getBoxX1(), attr->getBoxY1(), attr->getBoxX2(), attr->getBoxY2());
      w.key("height").value(attr->getCharHeight());
      w.key("justification").value(attr->getJustification()->getDefaultId());
      w.key("rotation").value(attr->getRotation()->getDefaultId());
      w.key("color").value(attr->getColor()->getDefaultId());
      w.key("visible").value(attr->isVisible());
      w.end();
    }
    w.end();
  }
  w.end();
}

void pointList(TextWriter &w, const TqPolygon &polygon) {
  w.key("points").beginArray();
  for (int i = 0; i < polygon.getPointCount(); ++i) {
    w.pair(polygon.getPointAt(i)->getX(), polygon.getPointAt(i)->getY());
  }
  w.end();
}

void graphic(TextWriter &w, const TqGraphic &item) {
  w.beginObject();
  if (item.isKindOf("TqLine2D")) {
    const auto &line = static_cast<const TqLine2D &>(item);
    w.key("kind").value("line");
    w.key("points").quad(line.getX1(), line.getY1(), line.getX2(), line.getY2());
    w.key("layer").value(line.getLayer());
  } else if (item.isKindOf("TqArc")) {
    const auto &arc = static_cast<const TqArc &>(item);
    w.key("kind").value("arc");
    if (arc.isThreePoint()) {
      w.key("points").beginArray();
      for (int i = 0; i < 3; ++i) w.pair(arc.getPoint(i)->getX(), arc.getPoint(i)->getY());
      w.end();
    } else {
      w.key("center").pair(arc.getCenterX(), arc.getCenterY());
      w.key("radii").pair(arc.getRadiusX(), arc.getRadiusY());
      w.key("angles").beginArray();
      w.value(arc.getStartAngle());
      w.value(arc.getEndAngle());
      w.end();
    }
  } else if (item.isKindOf("TqPolyLine")) {
    w.key("kind").value("polyline");
    pointList(w, static_cast<const TqPolygon &>(item));
  } else if (item.isKindOf("TqPolygon")) {
    w.key("kind").value("polygon");
    pointList(w, static_cast<const TqPolygon &>(item));
  } else if (item.isKindOf("TqRectangle")) {
    const auto &rectangle = static_cast<const TqRectangle &>(item);
    w.key("kind").value("rectangle");
    w.key("corners").quad(rectangle.getX1(), rectangle.getY1(), rectangle.getX2(),
                          rectangle.getY2());
  } else if (item.isKindOf("TqCommentText")) {
    const auto &text = static_cast<const TqCommentText &>(item);
    w.key("kind").value("text");
    w.key("text").value(text.getText()->c_str());
    w.key("at").pair(text.getLocation()->getX(), text.getLocation()->getY());
    w.key("box").quad(text.getBoxX1(), text.getBoxY1(), text.getBoxX2(), text.getBoxY2());
    w.key("height").value(text.getCharHeight());
    w.key("font").value(text.getFont()->getName().c_str());
    w.key("justification").value(text.getJustification()->getDefaultId());
    w.key("rotation").value(text.getRotation()->getDefaultId());
    w.key("mirrored").value(text.isMirrored());
  }
  w.key("color").value(item.getColor()->getDefaultId());
  w.key("width").value(item.getLineWidth()->getDefaultId());
  w.key("style").value(item.getLineStyle()->getStyle());
  w.key("filled").value(item.isFilled());
  properties(w, item);
  w.end();
}

void portEntry(TextWriter &w, TqPort &port) {
  const TqDisplayAttrSymbolPort *attr = port.getDisplayAttr();
  w.beginObject();
  w.key("name").value(port.getName()->c_str());
  w.key("kind").value(port.isBus() ? "bus" : "scalar");
  w.key("pin_type").value(port.getPinType()->getTypeId(0));
  w.key("global").value(port.isGlobal());
  w.key("inverted").value(port.isInverted());
  w.key("locked").value(port.isLocked());
  w.key("hot_spot").pair(attr->getHotSpot()->getX(), attr->getHotSpot()->getY());
  w.key("connect").pair(attr->getConnectPoint()->getX(), attr->getConnectPoint()->getY());
  w.key("name_at").pair(attr->getNameLocX(), attr->getNameLocY());
  w.key("name_visible").value(attr->isNameVisible());
  w.key("number_visible").value(attr->isNumberVisible());
  w.key("box").quad(attr->getX1(), attr->getY1(), attr->getX2(), attr->getY2());
  w.key("mirrored").value(attr->isMirrored());
  w.key("height").value(attr->getHeight());
  w.key("justification").value(attr->getJustification()->getDefaultId());
  w.key("rotation").value(attr->getRotation()->getDefaultId());
  w.key("color").value(attr->getColor()->getDefaultId());
  properties(w, port);
  w.end();
}

void portMapEntry(TextWriter &w, const TqPortMap &portMap, bool global) {
  w.beginLineObject();
  if (!global) w.key("symbol_index").value(portMap.getSymbolIndex());
  (global ? w.key("signal") : w.key("port")).value(portMap.getPortName()->c_str());
  w.key("pin").value(portMap.getPinName()->c_str());
  const TqPortMapEnd *end = portMap.isKindOf("TqPortMapBundled")
                                ? static_cast<const TqPortMapBundled &>(portMap).getPortEnd()
                                : static_cast<const TqPortMapReference &>(portMap)
                                      .getAssociation()
                                      ->getPortEnd();
  w.key("pin_type").value(end->getPinType()->getTypeId(0));
  w.key("swappable").value(portMap.isSwappable());
  w.key("physical").value(portMap.isPhysical());
  w.key("flags").value(portMap.getFlags());
  properties(w, portMap);
  w.end();
}

void cellText(TextWriter &w, const TqCell &cell) {
  w.beginObject();
  w.key("name").value(cell.getName()->c_str());
  KxString original;
  w.key("temporary").value(cell.isTempCell(original));
  w.key("original").value(cell.getOriginalName()->c_str());
  properties(w, cell);
  w.key("symbols").beginArray();
  for (int s = 0; s < cell.getSymbolCount(); ++s) {
    const TqSymbol &symbol = *cell.getSymbolAt(s);
    w.beginObject();
    w.key("name").value(symbol.getName()->c_str());
    w.key("revision").value(symbol.getRevision()->getRevision());
    w.key("fixed_size").value(symbol.isFixedSize());
    w.key("comment_body").value(symbol.isCommentBody());
    w.key("type").value(symbol.getSymbolType());
    properties(w, symbol);
    w.key("graphics").beginArray();
    for (int g = 0; g < symbol.getGraphicCount(); ++g) graphic(w, *symbol.getGraphicAt(g));
    w.end();
    w.key("ports").beginArray();
    for (int p = 0; p < symbol.getPortCount(); ++p) portEntry(w, *symbol.getPortAt(p));
    w.end();
    w.end();
  }
  w.end();
  w.key("parts").beginArray();
  for (int p = 0; p < cell.getPartCount(); ++p) {
    const TqPartElectrical &part = *cell.getPartAt(p);
    w.beginObject();
    w.key("name").value(part.getName()->c_str());
    w.key("type").value(part.getPartType());
    properties(w, part);
    w.key("port_maps").beginArray();
    for (int m = 0; m < part.getPortMapCount(); ++m) portMapEntry(w, *part.getPortMapAt(m), false);
    w.end();
    w.key("global_port_maps").beginArray();
    for (int m = 0; m < part.getGlobalPortMapCount(); ++m) {
      portMapEntry(w, *part.getGlobalPortMapAt(m), true);
    }
    w.end();
    w.end();
  }
  w.end();
  w.end();
}

// Writes the library's text to out in pieces of about a megabyte, the last one shorter. A strict
// writer throws for texts that are not UTF-8, and so does whatever out throws.
void writeLibrary(const TqLibrary &library, const TextWriter::Sink &out, TextWriter::Mode mode,
                  const TqLibraryFile::CellPlaces *copied = nullptr,
                  const TextWriter::Copier &copy = nullptr,
                  TqLibraryFile::CellPlaces *placed = nullptr) {
  std::string text;
  text.reserve(TextWriter::kPiece + (64u << 10));
  TextWriter w(text, mode, out);
  w.beginObject();
  w.key("format").value(kFormat);
  w.key("version").value(kVersion);
  w.key("name").value(library.getName()->c_str());
  properties(w, library);
  w.key("cells").beginArray();
  for (int c = 0; c < library.getCellCount(); ++c) {
    const TqCell &cell = *library.getCellAt(c);
    if (copied != nullptr) {
      const auto from = copied->find(cell.getName()->c_str());
      if (from != copied->end()) {
        w.copyValue(copy, from->second.path, from->second.offset, from->second.size);
        continue;
      }
    }
    unsigned long long start = 0;
    if (placed != nullptr) w.noteNextOpening(&start);
    cellText(w, cell);
    if (placed != nullptr) (*placed)[cell.getName()->c_str()] = {std::string(), start, w.position() - start};
  }
  w.end();
  w.end();
  w.flush();
  text += '\n';
  out(text);
}

// Reading ----------------------------------------------------------------------------------

// A content error: where (a JSON pointer) and what.
struct ContentError : std::runtime_error {
  ContentError(const std::string &where, const std::string &what)
      : std::runtime_error(what), path(where) {}
  std::string path;
};

// A value of the file and where it stands. The place, a JSON pointer, is made only for an error:
// a library file has millions of values. A reader refers to the one it was reached from, which
// outlives it (each is a local of the function reading the level above).
class Reader {
 public:
  Reader(const Json &value, std::string where) : node(value), base(std::move(where)) {}

  // Refuses keys outside allowed: a misspelt key would otherwise be lost silently.
  void keys(std::initializer_list<const char *> allowed) const {
    if (!node.is_object()) fail("an object is expected");
    for (auto it = node.begin(); it != node.end(); ++it) {
      bool known = false;
      for (const char *key : allowed) known = known || it.key() == key;
      if (!known) throw ContentError(path() + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    }
  }
  bool has(const char *key) const { return member(key) != nullptr; }
  Reader at(const char *key) const {
    const Json *found = member(key);
    if (found == nullptr) throw ContentError(path(), std::string("missing key \"") + key + "\"");
    return Reader(*found, this, key);
  }
  Reader at(size_t index) const { return Reader(node.at(index), this, index); }
  size_t size() const {
    if (!node.is_array()) fail("an array is expected");
    return node.size();
  }
  std::string text(const char *key, const char *fallback = "") const {
    const Json *found = member(key);
    return found == nullptr ? std::string(fallback) : Reader(*found, this, key).asText();
  }
  std::string asText() const {
    if (!node.is_string()) fail("a text is expected");
    const std::string &text = node.get_ref<const std::string &>();
    // The model keeps texts as C strings: one would end at its first NUL, the rest dropped.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
      fail("a NUL character at byte " + std::to_string(nul + 1) + " of the text");
    return text;
  }
  int integer(const char *key, int fallback = 0) const {
    const Json *found = member(key);
    return found == nullptr ? fallback : Reader(*found, this, key).asInt();
  }
  int asInt() const {
    if (!node.is_number_integer()) fail("an integer is expected");
    const auto value = node.get<long long>();
    if (value > 2147483647LL || value < -2147483647LL - 1) fail("the integer is out of range");
    return static_cast<int>(value);
  }
  double asDouble() const {
    if (!node.is_number()) fail("a number is expected");
    return node.get<double>();
  }
  bool flag(const char *key, bool fallback = false) const {
    const Json *found = member(key);
    if (found == nullptr) return fallback;
    if (!found->is_boolean()) Reader(*found, this, key).fail("true or false is expected");
    return found->get<bool>();
  }
  // An array of count integers.
  std::vector<int> ints(const char *key, size_t count) const {
    std::vector<int> out(count, 0);
    if (!has(key)) return out;
    Reader value = at(key);
    if (value.size() != count) value.fail("an array of " + std::to_string(count) + " integers is expected");
    for (size_t i = 0; i < count; ++i) out[i] = value.at(i).asInt();
    return out;
  }
  // A pin type the host knows: the export writes nothing it could not name.
  int pinType(const char *key) const {
    const int id = integer(key);
    if (id < 0 || id >= TqUtil::PinTypeCount) at(key).fail("a pin type of 0 to 14 is expected");
    return id;
  }
  [[noreturn]] void fail(const std::string &what) const { throw ContentError(path(), what); }
  std::string path() const {
    if (parent == nullptr) return base;
    return parent->path() + "/" +
           (keyInParent != nullptr ? std::string(keyInParent) : std::to_string(indexInParent));
  }

  const Json &node;

 private:
  Reader(const Json &value, const Reader *holder, const char *name)
      : node(value), parent(holder), keyInParent(name) {}
  Reader(const Json &value, const Reader *holder, size_t position)
      : node(value), parent(holder), indexInParent(position) {}
  // The member of that name of an object; null when there is none, or this is no object.
  const Json *member(const char *name) const {
    if (!node.is_object()) return nullptr;
    const auto found = node.find(name);
    return found == node.end() ? nullptr : &*found;
  }

  const Reader *parent = nullptr;  // null for the file's top, or an entry read on its own
  const char *keyInParent = nullptr;  // this value's key in its parent, or null for an index
  size_t indexInParent = 0;
  std::string base;  // the place of a reader without a parent
};

std::string requiredName(const Reader &object) {
  Reader value = object.at("name");
  const std::string name = value.asText();
  if (name.empty()) value.fail("the name is empty");
  return name;
}

void readProperties(const Reader &object, TqDbObject &target) {
  if (!object.has("properties")) return;
  Reader list = object.at("properties");
  for (size_t i = 0; i < list.size(); ++i) {
    Reader entry = list.at(i);
    entry.keys({"name", "value", "display"});
    auto *property =
        new TqProperty(requiredName(entry).c_str(), entry.text("value").c_str());
    target.addProperty(property, false);
    if (entry.has("display")) {
      Reader display = entry.at("display");
      display.keys({"at", "box", "height", "justification", "rotation", "color", "visible"});
      auto *attr = new TqDisplayAttrProperty();
      property->setDisplayAttr(attr);
      const std::vector<int> at = display.ints("at", 2), box = display.ints("box", 4);
      attr->setLocation(at[0], at[1]);
      attr->setBox(box[0], box[1], box[2], box[3]);
      attr->setCharHeight(display.integer("height"));
      attr->setJustification(display.integer("justification"), TqDomainMentor);
      attr->setRotation(display.integer("rotation"), TqDomainMentor);
      attr->setColor(display.integer("color"), TqDomainMentor);
      attr->setVisible(display.flag("visible", true));
    }
  }
}


void readPoints(const Reader &entry, TqPolygon &polygon) {
  if (!entry.has("points")) return;
  Reader points = entry.at("points");
  for (size_t i = 0; i < points.size(); ++i) {
    Reader point = points.at(i);
    if (point.size() != 2) point.fail("a point [x, y] is expected");
    polygon.addPoint(point.at(static_cast<size_t>(0)).asInt(), point.at(1).asInt());
  }
}

// Owned here until it is complete: a reading error thrown half-way frees it.
TqGraphic *readGraphic(const Reader &entry) {
  const std::string kind = entry.at("kind").asText();
  std::unique_ptr<TqGraphic> item;
  if (kind == "line") {
    entry.keys({"kind", "points", "layer", "color", "width", "style", "filled", "properties"});
    const std::vector<int> p = entry.ints("points", 4);
    auto line = std::make_unique<TqLine2D>(p[0], p[1], p[2], p[3]);
    line->setLayer(entry.integer("layer"));
    item = std::move(line);
  } else if (kind == "arc") {
    entry.keys({"kind", "points", "center", "radii", "angles", "color", "width", "style", "filled",
                "properties"});
    if (entry.has("points")) {
      Reader points = entry.at("points");
      if (points.size() != 3) points.fail("three points are expected");
      int v[6];
      for (size_t i = 0; i < 3; ++i) {
        Reader point = points.at(i);
        if (point.size() != 2) point.fail("a point [x, y] is expected");
        v[2 * i] = point.at(static_cast<size_t>(0)).asInt();
        v[2 * i + 1] = point.at(1).asInt();
      }
      item = std::make_unique<TqArc>(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else {
      const std::vector<int> c = entry.ints("center", 2), r = entry.ints("radii", 2);
      double angles[2] = {0.0, 0.0};
      if (entry.has("angles")) {
        Reader list = entry.at("angles");
        if (list.size() != 2) list.fail("two angles are expected");
        angles[0] = list.at(static_cast<size_t>(0)).asDouble();
        angles[1] = list.at(1).asDouble();
      }
      item = std::make_unique<TqArc>(c[0], c[1], r[0], r[1], angles[0], angles[1]);
    }
  } else if (kind == "polyline" || kind == "polygon") {
    entry.keys({"kind", "points", "color", "width", "style", "filled", "properties"});
    std::unique_ptr<TqPolygon> polygon;
    if (kind == "polyline") {
      polygon = std::make_unique<TqPolyLine>();
    } else {
      polygon = std::make_unique<TqPolygon>();
    }
    readPoints(entry, *polygon);
    item = std::move(polygon);
  } else if (kind == "rectangle") {
    entry.keys({"kind", "corners", "color", "width", "style", "filled", "properties"});
    const std::vector<int> c = entry.ints("corners", 4);
    item = std::make_unique<TqRectangle>(c[0], c[1], c[2], c[3]);
  } else if (kind == "text") {
    entry.keys({"kind", "text", "at", "box", "height", "font", "justification", "rotation",
                "mirrored", "color", "width", "style", "filled", "properties"});
    auto text = std::make_unique<TqCommentText>(entry.text("text").c_str());
    const std::vector<int> at = entry.ints("at", 2), box = entry.ints("box", 4);
    text->setLocation(at[0], at[1]);
    text->setBox(box[0], box[1], box[2], box[3]);
    text->setCharHeight(entry.integer("height"));
    text->setFont(entry.text("font").c_str());
    text->setJustification(entry.integer("justification"), TqDomainMentor);
    text->setRotation(entry.integer("rotation"), TqDomainMentor);
    text->setMirrored(entry.flag("mirrored"));
    item = std::move(text);
  } else {
    entry.at("kind").fail("unknown graphic kind \"" + kind + "\"");
  }
  item->setColor(entry.integer("color"), TqDomainMentor);
  item->setLineWidth(entry.integer("width"), TqDomainMentor);
  item->setLineStyle(entry.integer("style"));
  item->setFilled(entry.flag("filled"));
  readProperties(entry, *item);
  return item.release();
}

void readPort(const Reader &entry, TqSymbol &symbol) {
  entry.keys({"name", "kind", "pin_type", "global", "inverted", "locked", "hot_spot", "connect",
              "name_at", "name_visible", "number_visible", "box", "mirrored", "height",
              "justification", "rotation", "color", "properties"});
  const std::string name = requiredName(entry);
  const std::string kind = entry.text("kind", "scalar");
  TqPort *port = nullptr;
  if (kind == "bus") {
    port = new TqPortBundled(name.c_str());
  } else if (kind == "scalar") {
    port = new TqPortReference(name.c_str());
  } else {
    entry.at("kind").fail("unknown port kind \"" + kind + "\"");
  }
  if (!symbol.addPort(port)) {
    delete port;
    entry.at("name").fail("a port \"" + name + "\" exists already");
  }
  port->setPinType(entry.pinType("pin_type"));
  port->setGlobal(entry.flag("global"));
  port->setInverted(entry.flag("inverted"));
  port->setLocked(entry.flag("locked"));
  TqDisplayAttrSymbolPort *attr = port->getDisplayAttr();
  const std::vector<int> hot = entry.ints("hot_spot", 2), connect = entry.ints("connect", 2);
  const std::vector<int> nameAt = entry.ints("name_at", 2), box = entry.ints("box", 4);
  attr->setHotSpot(hot[0], hot[1]);
  attr->setConnectPoint(connect[0], connect[1]);
  attr->setNameLoc(nameAt[0], nameAt[1]);
  attr->setNameVisible(entry.flag("name_visible", true));
  attr->setNumberVisible(entry.flag("number_visible"));
  attr->setCorners(box[0], box[1], box[2], box[3]);
  attr->setMirrored(entry.flag("mirrored"));
  attr->setHeight(entry.integer("height"));
  attr->setJustification(entry.integer("justification"), TqDomainMentor);
  attr->setRotation(entry.integer("rotation"), TqDomainMentor);
  attr->setColor(entry.integer("color"), TqDomainMentor);
  readProperties(entry, *port);
}

// The cell's symbols are read: a port map must name a port one of them holds.
TqPortMap *readPortMap(const Reader &entry, bool global, const TqCell &cell) {
  if (global) {
    entry.keys({"signal", "pin", "pin_type", "swappable", "physical", "flags", "properties"});
  } else {
    entry.keys({"symbol_index", "port", "pin", "pin_type", "swappable", "physical", "flags",
                "properties"});
  }
  const std::string port = entry.at(global ? "signal" : "port").asText();
  const std::string pin = entry.text("pin");
  TqPortMap *portMap;
  if (global) {
    if (port.empty()) entry.at("signal").fail("the signal name is empty");
    // The model gives a global port map the type its signal implies, and the export writes only
    // power, ground and no-connect maps.
    const int pinType = entry.has("pin_type") ? entry.pinType("pin_type")
                                              : TqUtil::getGlobalPinType(KxString(port.c_str()));
    if (pinType != TqUtil::PinPower && pinType != TqUtil::PinGround && pinType != TqUtil::PinNC)
      entry.at("pin_type").fail("a pin type of 10 (POWER), 11 (GROUND) or 12 (NC) is expected");
    portMap = new TqPortMapReference(-1, port.c_str(), pin.c_str(), pinType);
    portMap->setGlobal(true);
  } else {
    const int index = entry.at("symbol_index").asInt();
    if (index < 0 || index > TqPartElectrical::MaxSymbolIndex)
      entry.at("symbol_index").fail("a symbol index of 0 to 2147483646 is expected");
    // As the model's addPortMap: a map of a port no symbol holds would be written without a pin.
    if (!cell.holdsPort(port.c_str()))
      entry.at("port").fail("no symbol of cell \"" + std::string(cell.getName()->c_str()) +
                            "\" holds the port \"" + port + "\"");
    const int pinType = entry.pinType("pin_type");
    KxString base;
    if (TqStrategyPort::parsePortName(KxString(port.c_str()), base)) {
      portMap = new TqPortMapBundled(index, port.c_str(), pin.c_str(), pinType);
    } else {
      portMap = new TqPortMapReference(index, port.c_str(), pin.c_str(), pinType);
    }
  }
  try {
    portMap->setSwappable(entry.flag("swappable"));
    portMap->setPhysical(entry.flag("physical", true));
    portMap->setFlags(entry.integer("flags"));
    readProperties(entry, *portMap);
  } catch (...) {
    delete portMap;
    throw;
  }
  return portMap;
}

// Builds the whole library; the caller deletes it when a ContentError comes out.
// One entry of "cells", added to library.
void readCell(const Reader &cellEntry, TqLibrary &library) {
  cellEntry.keys({"name", "temporary", "original", "properties", "symbols", "parts"});
  const std::string cellName = requiredName(cellEntry);
  auto *cell = new TqCell(cellName.c_str());
  if (!library.addCell(cell)) {
    delete cell;
    cellEntry.at("name").fail("a cell \"" + cellName + "\" exists already");
  }
  if (cellEntry.flag("temporary")) cell->setTemporary(true, cellEntry.text("original").c_str());
  readProperties(cellEntry, *cell);
  if (cellEntry.has("symbols")) {
    Reader symbols = cellEntry.at("symbols");
    for (size_t s = 0; s < symbols.size(); ++s) {
      Reader symbolEntry = symbols.at(s);
      symbolEntry.keys({"name", "revision", "fixed_size", "comment_body", "type", "properties",
                        "graphics", "ports"});
      const std::string symbolName = requiredName(symbolEntry);
      auto *symbol = new TqSymbol(symbolName.c_str());
      if (!cell->addSymbol(symbol)) {
        delete symbol;
        symbolEntry.at("name").fail("a symbol \"" + symbolName + "\" exists already");
      }
      symbol->getRevision()->setRevision(symbolEntry.integer("revision"));
      symbol->setFixedSize(symbolEntry.flag("fixed_size"));
      symbol->setCommentBody(symbolEntry.flag("comment_body"));
      symbol->setSymbolType(symbolEntry.integer("type"));
      readProperties(symbolEntry, *symbol);
      if (symbolEntry.has("graphics")) {
        Reader graphics = symbolEntry.at("graphics");
        for (size_t g = 0; g < graphics.size(); ++g) {
          symbol->addGraphic(readGraphic(graphics.at(g)));
        }
      }
      if (symbolEntry.has("ports")) {
        Reader ports = symbolEntry.at("ports");
        for (size_t p = 0; p < ports.size(); ++p) readPort(ports.at(p), *symbol);
      }
    }
  }
  if (cellEntry.has("parts")) {
    Reader parts = cellEntry.at("parts");
    for (size_t p = 0; p < parts.size(); ++p) {
      Reader partEntry = parts.at(p);
      partEntry.keys({"name", "type", "properties", "port_maps", "global_port_maps"});
      const std::string partName = requiredName(partEntry);
      auto *part = new TqPartElectrical(partName.c_str(), partEntry.integer("type"));
      if (!cell->addPart(part)) {
        delete part;
        partEntry.at("name").fail("an electrical part \"" + partName + "\" exists already");
      }
      readProperties(partEntry, *part);
      if (partEntry.has("port_maps")) {
        Reader maps = partEntry.at("port_maps");
        for (size_t m = 0; m < maps.size(); ++m) {
          part->addPortMap(readPortMap(maps.at(m), false, *cell));
        }
      }
      if (partEntry.has("global_port_maps")) {
        Reader maps = partEntry.at("global_port_maps");
        for (size_t m = 0; m < maps.size(); ++m) {
          part->addGlobalPortMap(readPortMap(maps.at(m), true, *cell));
        }
      }
    }
  }
}

// Line and column (from 1) of a byte offset of text.
// Builds a library file's tree as the parser reads it (the parser's SAX events), but for the
// entries of the top-level "cells": each is read into the library as soon as it is whole, and
// let go. The tree of a whole file, held until the model was made, took some seven times the
// file's size.
class CellStream {
 public:
  CellStream(Json &tree, TqLibrary &into) : root(tree), library(into) {}

  bool null() { return value(Json(nullptr)); }
  bool boolean(bool flag) { return value(Json(flag)); }
  bool number_integer(Json::number_integer_t number) { return value(Json(number)); }
  bool number_unsigned(Json::number_unsigned_t number) { return value(Json(number)); }
  bool number_float(Json::number_float_t number, const Json::string_t &) { return value(Json(number)); }
  bool string(Json::string_t &text) { return value(Json(std::move(text))); }
  bool binary(Json::binary_t &bytes) { return value(Json(std::move(bytes))); }
  bool start_object(std::size_t) {
    Json *object = place(Json(Json::value_t::object));
    // Most objects of a library file have a few members: room for them at once.
    object->get_ref<Json::object_t &>().reserve(8);
    open.push_back(object);
    return true;
  }
  bool key(Json::string_t &name) {
    if (open.size() == 1) {
      topKey = name;
      if (name == "cells") {
        cellsTwice = cellsSeen;
        cellsSeen = true;
      }
    }
    member = &(*open.back())[name];
    return true;
  }
  bool end_object() {
    open.pop_back();
    return finished();
  }
  bool start_array(std::size_t) {
    Json *array = place(Json(Json::value_t::array));
    if (open.size() == 1 && topKey == "cells" && !cellsTwice) cells = array;
    open.push_back(array);
    return true;
  }
  bool end_array() {
    const bool closesCells = open.back() == cells;
    open.pop_back();
    if (closesCells) {
      cells = nullptr;
      return true;
    }
    return finished();
  }
  // Throws as the parser that builds a whole tree does, with the error's own type.
  template <class Exception>
  bool parse_error(std::size_t, const std::string &, const Exception &error) {
    throw error;
  }

  // A file naming "cells" twice holds the last, as its tree does: it is read again whole.
  bool sawCellsTwice() const { return cellsTwice; }
  // Throws what reading the first bad entry threw.
  void rethrow() const {
    if (firstError) std::rethrow_exception(firstError);
  }

 private:
  bool value(Json &&item) {
    place(std::move(item));
    return finished();
  }
  // Where a new value goes: the root, the end of the open array, or the member just named.
  Json *place(Json &&item) {
    if (open.empty()) {
      root = std::move(item);
      return &root;
    }
    if (open.back()->is_array()) {
      open.back()->emplace_back(std::move(item));
      return &open.back()->back();
    }
    *member = std::move(item);
    return member;
  }
  // After a value is whole: an entry of "cells" is read and let go. After a bad entry the rest
  // is only parsed: the first error is the one told.
  bool finished() {
    if (cells == nullptr || open.size() != 2 || open.back() != cells) return true;
    if (!firstError) {
      try {
        readCell(Reader(cells->back(), "/cells/" + std::to_string(next)), library);
      } catch (...) {
        firstError = std::current_exception();
      }
    }
    ++next;
    cells->get_ref<Json::array_t &>().pop_back();
    return true;
  }

  Json &root;
  TqLibrary &library;
  std::vector<Json *> open;  // the objects and arrays not yet closed, outermost first
  Json *member = nullptr;
  Json *cells = nullptr;  // the top-level "cells" while it is read
  std::string topKey;
  bool cellsSeen = false;
  bool cellsTwice = false;
  std::size_t next = 0;
  std::exception_ptr firstError;
};

std::string position(const std::string &text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The whole file into out; false with the system's reason.
bool readWholeFile(const char *path, std::string &out, std::string &reason) {
  FILE *file = SystemCalls::openForReading(path);
  if (file == nullptr) {
    reason = SystemError::reasonOfStdio(errno, path);
    return false;
  }
  char buffer[65536];
  size_t count;
  while ((count = SystemCalls::read(buffer, sizeof buffer, file)) > 0) out.append(buffer, count);
  const bool ok = !SystemCalls::readFailed(file);
  if (!ok) reason = std::strerror(errno);
  SystemCalls::closeReading(file);
  return ok;
}

}  // namespace

KxString TqLibraryFile::dump(const TqLibrary &library) {
  std::string text;
  writeLibrary(library, [&text](std::string &piece) { text += piece; }, TextWriter::Canonical);
  return KxString(text.c_str(), static_cast<int>(text.size()));
}

KxString TqLibraryFile::dumpCell(const TqCell &cell) {
  std::string text;
  TextWriter writer(text, TextWriter::Canonical);
  cellText(writer, cell);
  writer.flush();
  text += '\n';
  return KxString(text.c_str(), static_cast<int>(text.size()));
}

bool TqLibraryFile::isEqual(const TqLibrary &a, const TqLibrary &b) { return dump(a) == dump(b); }

KxStatus *TqLibraryFile::save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                              KxStatus *status) {
  return write(dmpi, libraryName, path, status, nullptr, nullptr);
}

KxStatus *TqLibraryFile::save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                              KxStatus *status, CellPlaces *placed) {
  return write(dmpi, libraryName, path, status, nullptr, placed);
}

KxStatus *TqLibraryFile::save(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                              KxStatus *status, const CellPlaces &copied) {
  return write(dmpi, libraryName, path, status, &copied, nullptr);
}

KxStatus *TqLibraryFile::write(TqLibDMPI &dmpi, const char *libraryName, const char *path,
                               KxStatus *status, const CellPlaces *copied, CellPlaces *placed) {
  const TqLibrary *library = dmpi.findLibrary(libraryName);
  if (library == nullptr) {
    report(status, "113", libraryName != nullptr ? libraryName : "", nullptr);
    return status;
  }
  if (path == nullptr || *path == '\0') {
    report(status, "112", "", "no path given");
    return status;
  }
  // A library file kept elsewhere behind a link stays a link: its target gets the new content.
  SafeFileWriter writer(path, SafeFileWriter::TargetLink::WriteThrough);
  if (placed != nullptr) writer.makeScratch();
  if (!writer.open()) {
    report(status, "112", path, writer.reason().c_str());
    return status;
  }
  // Each piece goes to the file as soon as it is made; after a failed write nothing more is made,
  // and the writer removes its temporary, the earlier file untouched.
  struct WriteFailed {};
  try {
    writeLibrary(
        *library,
        [&writer](std::string &piece) {
          if (!writer.write(piece)) throw WriteFailed();
        },
        TextWriter::Strict, copied,
        [&writer](const std::string &from, unsigned long long offset, unsigned long long size) {
          if (!writer.copyFrom(from, offset, size)) throw WriteFailed();
        },
        placed);
  } catch (const WriteFailed &) {
    report(status, "112", path, writer.reason().c_str());
    return status;
  } catch (const std::exception &error) {
    // Texts that are not UTF-8 cannot be written as JSON.
    report(status, "112", path, error.what());
    return status;
  }
  if (!writer.commit()) report(status, "112", path, writer.reason().c_str());
  return status;
}

KxStatus *TqLibraryFile::load(TqLibDMPI &dmpi, const char *path, KxStatus *status,
                              KxString *libraryName) {
  std::string text;
  std::string reason = "no file name";
  if (path == nullptr || !readWholeFile(path, text, reason)) {
    report(status, "110", path != nullptr ? path : "", reason.c_str());
    return status;
  }
  std::unique_ptr<TqLibrary> library(new TqLibrary(""));
  Json root;
  CellStream stream(root, *library);
  try {
    Json::sax_parse(text, &stream);
  } catch (const Json::parse_error &error) {
    const std::string where = position(text, error.byte > 0 ? error.byte - 1 : 0);
    report(status, "111", path, where.c_str(), error.what());
    return status;
  } catch (const Json::exception &error) {
    // A number too large for a double: the message quotes it, which finds its place.
    const std::string what = error.what();
    const std::size_t open = what.find("parsing '");
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 9);
    const std::size_t at = close == std::string::npos
                               ? std::string::npos
                               : text.find(what.substr(open + 9, close - open - 9));
    const std::string where = position(text, at == std::string::npos ? 0 : at);
    report(status, "111", path, where.c_str(), error.what());
    return status;
  }
  if (stream.sawCellsTwice()) {
    library.reset(new TqLibrary(""));
    root = Json::parse(text);
  }
  try {
    Reader top(root, "");
    top.keys({"format", "version", "name", "properties", "cells"});
    if (top.at("format").asText() != kFormat) top.at("format").fail("the format is not \"host-library\"");
    if (top.at("version").asInt() != kVersion) top.at("version").fail("version 1 is expected");
    library->setName(requiredName(top).c_str());
    // In the order a read of the whole tree takes: the library's properties, then its cells.
    readProperties(top, *library);
    if (!stream.sawCellsTwice()) stream.rethrow();
    // What the stream left: nothing of an array it read, the whole of a "cells" that is no
    // array (refused here as before) or of one read again whole.
    if (top.has("cells")) {
      Reader cells = top.at("cells");
      for (size_t c = 0; c < cells.size(); ++c) readCell(cells.at(c), *library);
    }
  } catch (const ContentError &error) {
    const std::string where = error.path.empty() ? std::string("/") : error.path;
    report(status, "111", path, where.c_str(), error.what());
    return status;
  } catch (const std::exception &error) {
    report(status, "111", path, "/", error.what());
    return status;
  }
  if (libraryName != nullptr) *libraryName = *library->getName();
  dmpi.replaceLibrary(library.release());
  return status;
}

std::string TqLibraryFileCells::writeCell(const TqCell &cell) {
  std::string text;
  TextWriter writer(text, TextWriter::Strict);
  cellText(writer, cell);
  writer.flush();
  return text;
}

std::string TqLibraryFileCells::writeProperties(const TqDbObject &object) {
  std::string text;
  TextWriter writer(text, TextWriter::Strict);
  writer.beginObject();
  properties(writer, object);
  writer.end();
  writer.flush();
  return text;
}

bool TqLibraryFileCells::readCell(const Json &entry, TqLibrary &library, const std::string &base,
                                  std::string &error) {
  // Read on its own first: a cell that fails to read leaves the library as it was.
  TqLibrary scratch("");
  try {
    ::readCell(Reader(entry, base), scratch);
  } catch (const ContentError &failure) {
    error = (failure.path.empty() ? std::string("/") : failure.path) + ": " + failure.what();
    return false;
  } catch (const std::exception &failure) {
    error = base + ": " + failure.what();
    return false;
  }
  library.replaceCell(scratch.takeCell(scratch.getCellAt(0)->getName()->c_str()));
  return true;
}

bool TqLibraryFileCells::readProperties(const Json &holder, TqDbObject &object,
                                        std::string &error) {
  try {
    Reader top(holder, "");
    top.keys({"properties"});
    ::readProperties(top, object);
  } catch (const ContentError &failure) {
    error = (failure.path.empty() ? std::string("/") : failure.path) + ": " + failure.what();
    return false;
  }
  return true;
}
