/*
 * Writes a DdpSimSymbol as JSON text with fixed key order and layout, gathering the bytes in one
 * reusable block and handing them to a sink. The methods for items, elements and properties build
 * on those for numbers, integers and texts, and each appends at the shared cursor. The block is
 * emptied only between list entries and at the end, so a single entry is held whole and the block
 * may have to grow for it. A number that is not finite throws at once, while a text that cannot be
 * written is noted and thrown after the last item; the sink may have had earlier blocks by then.
 */
#include "DdpSimSymbolWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "DdpSimError.h"
#include "DdpSimStatus.h"

namespace {

using Symbol = DdpSimSymbol;

// Enough for any indent the layout uses, with the line break in front.
const char kBreak[] = "\n                                ";

// Bytes a text cannot carry as they are: controls, the quote and the backslash (escaped), and the
// first byte of a multi-byte sequence (checked).
struct Plain {
  // Indexed by the unsigned byte. True means the byte is copied unchanged, which lets text() pass
  // over whole runs.
  bool table[256];
  Plain() {
    for (int c = 0; c < 256; ++c) table[c] = c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  }
};
const Plain kPlain;

const std::uint64_t kNoNumber = 0x7ff8000000000001ull;

// The length of the well-formed UTF-8 sequence at s (the lead byte at least 0x80), 0 when it is
// not one: the sequences the JSON library accepts, and no others.
std::size_t sequenceLength(const unsigned char *s, std::size_t left) {
  // The lead byte fixes the length and, for four leads, a narrower range for the second byte. 0x80
  // to 0xc1 cannot lead: they are continuation bytes or would encode ASCII in two bytes. The bytes
  // c3 a9, for example, give 2.
  const unsigned char lead = s[0];
  std::size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    // A lower second byte would spell a code point that fits in two bytes; the bound for 0xf0 does
    // the same for those that fit in three.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Comes before s[1] is read, so a sequence cut off by the end of the text gives 0.
  if (left < length) return 0;
  if (s[1] < low || s[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (s[i] < 0x80 || s[i] > 0xbf) return 0;
  }
  return length;
}

}  // namespace

DdpSimSymbolWriter::DdpSimSymbolWriter() : cache_(new CachedNumber[kCachedNumbers]) {
  // No number written has these bits: a finite value's are never those of a NaN.
  for (std::size_t i = 0; i < kCachedNumbers; ++i) cache_[i].bits = kNoNumber;
  // The 4096 bytes beyond the flush threshold are room for the entry that crosses it.
  grow(kBlockSize + 4096);
}

// Makes room for `size` more bytes behind those already written. It doubles, or goes straight to
// the sum when that is larger: capacity 100 with 90 used and 200 wanted gives 290.
void DdpSimSymbolWriter::grow(std::size_t size) {
  const std::size_t kept = block_ ? used() : 0;
  const std::size_t capacity = block_ ? static_cast<std::size_t>(limit_ - block_.get()) : 0;
  std::size_t wanted = capacity > 0 ? capacity * 2 : size;
  if (wanted < kept + size) wanted = kept + size;
  std::unique_ptr<char[]> bigger(new char[wanted]);
  if (kept > 0) std::memcpy(bigger.get(), block_.get(), kept);
  block_ = std::move(bigger);
  // Both pointers led into the old block and must be set again. Anything else that has to outlive
  // a put must be kept as an offset, as text() does.
  cursor_ = block_.get() + kept;
  limit_ = block_.get() + wanted;
}

// The line break and the spaces are one slice of kBreak, so indent must not exceed the spaces
// there; the deepest used here is 10.
void DdpSimSymbolWriter::newline(int indent) { put(kBreak, static_cast<std::size_t>(indent) + 1); }

void DdpSimSymbolWriter::number(double value) {
  if (!std::isfinite(value)) {
    throw DdpSimError(kDdpSimCannotWrite, "a coordinate or size is not a finite number");
  }
  std::uint64_t bits;
  // The cache compares bits, not values: 0.0 and -0.0 are equal as doubles but are written
  // differently.
  std::memcpy(&bits, &value, sizeof bits);
  // The top kCacheBits bits of the product choose the one slot a value can be in, so the cache
  // needs 2 to the power kCacheBits slots. Two values that share a slot simply replace each other.
  CachedNumber &cached = cache_[(bits * 0x9e3779b97f4a7c15ull) >> (64 - kCacheBits)];
  if (cached.bits != bits) {
    // The JSON library's own digits and layout ("0.0", "1e+15"), so the bytes stay those of
    // its dump.
    char digits[64];
    const char *end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    // Digits too long for a slot go out directly, and the slot keeps the number it had.
    if (length > sizeof cached.digits) return put(digits, length);
    cached.bits = bits;
    cached.length = static_cast<std::uint8_t>(length);
    std::memcpy(cached.digits, digits, length);
  }
  put(cached.digits, cached.length);
}

void DdpSimSymbolWriter::integer(long long value) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // space. The room must be made first, as that can move cursor_.
  room(24);
  cursor_ = std::to_chars(cursor_, cursor_ + 24, value).ptr;
}

void DdpSimSymbolWriter::text(const std::string &value) {
  const unsigned char *s = reinterpret_cast<const unsigned char *>(value.data());
  const std::size_t size = value.size();
  // An offset, not a pointer, since a put may move the block. It stays right because nothing is
  // flushed while a text is being written.
  const std::size_t start = used();
  put('"');
  std::size_t done = 0;
  std::size_t i = 0;
  while (i < size) {
    if (kPlain.table[s[i]]) {
      ++i;
      continue;
    }
    // Sends the plain run [done, i) in one copy before dealing with the byte that ended it; the
    // run is empty when two special bytes are adjacent.
    put(value.data() + done, i - done);
    const unsigned char c = s[i];
    if (c >= 0x80) {
      const std::size_t length = sequenceLength(s + i, size - i);
      if (length == 0) {
        // The JSON library judges the text and names the bad byte in its message, the one the
        // file format has always given.
        try {
          const std::string dumped = nlohmann::json(value).dump();
          // If the library does accept the text, what was written of it is taken back and the
          // library's version, quotes included, takes its place.
          cursor_ = block_.get() + start;
          put(dumped.data(), dumped.size());
        } catch (const nlohmann::json::type_error &error) {
          // Only the first refusal is kept. The text is left without its closing quote, which does
          // no harm as this output no longer reaches the sink.
          if (textRefusal_.empty())
            textRefusal_ = std::string("a text cannot be written: ") + error.what();
        }
        return;
      }
      put(value.data() + i, length);
      i += length;
      done = i;
      continue;
    }
    switch (c) {
      case '"':
        put("\\\"");
        break;
      case '\\':
        put("\\\\");
        break;
      case '\b':
        put("\\b");
        break;
      case '\f':
        put("\\f");
        break;
      case '\n':
        put("\\n");
        break;
      case '\r':
        put("\\r");
        break;
      case '\t':
        put("\\t");
        break;
      default: {
        static const char kHex[] = "0123456789abcdef";
        const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xf]};
        put(escape, sizeof escape);
      }
    }
    ++i;
    done = i;
  }
  // The run after the last special byte; for a wholly plain text this is the single copy of all of
  // it.
  put(value.data() + done, size - done);
  put('"');
}

// The coordinates 1 and 2.5 give [1.0, 2.5], the two-number list the reader's point expects.
void DdpSimSymbolWriter::point(const ddp__point &p) {
  put('[');
  number(p.x);
  put(", ");
  number(p.y);
  put(']');
}

void DdpSimSymbolWriter::numbers(const double *values, std::size_t count) {
  put('[');
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) put(", ");
    number(values[i]);
  }
  put(']');
}

void DdpSimSymbolWriter::points(const std::vector<ddp__point> &list) {
  put('[');
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) put(", ");
    point(list[i]);
  }
  put(']');
}

// Starts with a comma because the keys join the owner's object, so the owner must have written a
// key before calling.
void DdpSimSymbolWriter::textAttr(const Symbol::TextAttr &attr) {
  put(", \"rotation\": ");
  integer(attr.rotation);
  put(", \"justification\": ");
  integer(attr.justification);
  put(", \"height\": ");
  number(attr.height);
  put(", \"at\": ");
  point(attr.at);
  put(", \"font\": ");
  text(attr.font);
  put(", \"extent\": ");
  numbers(attr.extent, 4);
  put(", \"color\": ");
  integer(attr.color);
  put(", \"mirrored\": ");
  integer(attr.mirrored);
  put(", \"text_flag\": ");
  integer(attr.textFlag);
}

// Writes each key whatever its value, so a property always takes the same form, on one line.
void DdpSimSymbolWriter::property(const Symbol::Property &p) {
  put("{\"name\": ");
  text(p.name);
  put(", \"value\": ");
  text(p.value);
  put(", \"code\": ");
  integer(p.code);
  put(", \"hidden\": ");
  integer(p.hidden);
  put(", \"flag1\": ");
  integer(p.flag1);
  put(", \"fixed\": ");
  integer(p.fixed);
  put(", \"flag2\": ");
  integer(p.flag2);
  textAttr(p.attr);
  put('}');
}

// indent is that of the line holding the list's key: entries go two deeper and the closing bracket
// returns to it. An empty list stays [] on that line.
void DdpSimSymbolWriter::properties(const std::vector<Symbol::Property> &list, int indent) {
  put('[');
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) put(',');
    newline(indent + 2);
    property(list[i]);
    flushIfFull();
  }
  if (!list.empty()) newline(indent);
  put(']');
}

void DdpSimSymbolWriter::element(const Symbol::Element &e) {
  put("{\"kind\": \"");
  // Goes out unescaped, so the names must need no escaping, and they must be the words the reader
  // compares. The kind has to be the first key, because the reader interprets the others by it.
  const char *kind = Symbol::kindName(e.kind);
  put(kind, std::strlen(kind));
  put('"');
  elementShape(e);
  put('}');
}

void DdpSimSymbolWriter::lineAttributes(const Symbol::Element &e) {
  put(", \"width\": ");
  integer(e.width);
  put(", \"style\": ");
  integer(e.style);
  put(", \"color\": ");
  integer(e.color);
}

void DdpSimSymbolWriter::closedAttributes(const Symbol::Element &e) {
  lineAttributes(e);
  put(", \"attr1\": ");
  integer(e.attr1);
  put(", \"attr2\": ");
  integer(e.attr2);
}

// Writes only the fields that belong to the kind; whatever else e holds is dropped. The keys of a
// case must match those the reader takes for that kind, or its one-pass read fails.
void DdpSimSymbolWriter::elementShape(const Symbol::Element &e) {
  switch (e.kind) {
    case Symbol::ElementKind::Arc:
      put(", \"points\": ");
      points(e.points);
      put(", \"center\": ");
      point(e.center);
      lineAttributes(e);
      break;
    case Symbol::ElementKind::Line:
      put(", \"from\": ");
      point(e.from);
      put(", \"to\": ");
      point(e.to);
      lineAttributes(e);
      break;
    case Symbol::ElementKind::Polyline:
      put(", \"points\": ");
      points(e.points);
      put(", \"aux\": ");
      integer(e.aux);
      lineAttributes(e);
      break;
    case Symbol::ElementKind::Polygon:
      put(", \"points\": ");
      points(e.points);
      put(", \"aux\": ");
      integer(e.aux);
      closedAttributes(e);
      break;
    case Symbol::ElementKind::Rectangle:
      put(", \"corners\": ");
      numbers(e.corners, 4);
      closedAttributes(e);
      break;
    case Symbol::ElementKind::Text:
      put(", \"text\": ");
      text(e.text);
      textAttr(e.attr);
      break;
    case Symbol::ElementKind::Dot:
      put(", \"at\": ");
      point(e.at);
      break;
    case Symbol::ElementKind::Circle:
      put(", \"center\": ");
      point(e.center);
      put(", \"radius\": ");
      number(e.radius);
      closedAttributes(e);
      break;
    case Symbol::ElementKind::Other:
      put(", \"type\": ");
      integer(e.type);
      break;
  }
}

// An item goes over lines when it holds a property or an element (an object inside a list), as
// the layout of the format has it; otherwise it is one line.
void DdpSimSymbolWriter::item(const Symbol::Item &item) {
  switch (item.kind) {
    case Symbol::ItemKind::Pin:
      if (item.properties.empty()) {
        put("{\"pin\": {\"handle\": ");
        text(item.handle);
        put(", \"at\": ");
        point(item.at);
        put(", \"properties\": []}}");
        return;
      }
      // The item starts at column 4, set by write; its key goes to 6, the contents to 8 and the
      // list entries to 10.
      put('{');
      newline(6);
      put("\"pin\": {");
      newline(8);
      put("\"handle\": ");
      text(item.handle);
      put(',');
      newline(8);
      put("\"at\": ");
      point(item.at);
      put(',');
      newline(8);
      put("\"properties\": ");
      properties(item.properties, 8);
      newline(6);
      put('}');
      newline(4);
      put('}');
      return;
    case Symbol::ItemKind::Graphics:
      // Both lists must be empty for the short form. If just one is, it is written as [] within
      // the long form.
      if (item.properties.empty() && item.elements.empty()) {
        put("{\"graphics\": {\"properties\": [], \"elements\": []}}");
        return;
      }
      put('{');
      newline(6);
      put("\"graphics\": {");
      newline(8);
      put("\"properties\": ");
      properties(item.properties, 8);
      put(',');
      newline(8);
      put("\"elements\": [");
      for (std::size_t i = 0; i < item.elements.size(); ++i) {
        if (i > 0) put(',');
        newline(10);
        element(item.elements[i]);
        // Flushing per element keeps a large drawing from having to fit in the block as a whole.
        flushIfFull();
      }
      if (!item.elements.empty()) newline(8);
      put(']');
      newline(6);
      put('}');
      newline(4);
      put('}');
      return;
    case Symbol::ItemKind::Other:
      break;
  }
  put("{\"other\": {\"type\": ");
  integer(item.type);
  put("}}");
}

// Call it only between finished entries, since it moves the cursor back to the start. The sink
// must use or copy the bytes during the call: the block is overwritten next.
void DdpSimSymbolWriter::flushIfFull() {
  if (used() < kBlockSize) return;
  // After a refused text nothing more reaches the sink; the rest is made only to check numbers.
  if (textRefusal_.empty()) (*sink_)(block_.get(), used());
  // Also done after a refusal, so the block does not keep growing while the rest is checked.
  cursor_ = block_.get();
}

void DdpSimSymbolWriter::write(const Symbol &symbol, const Sink &sink) {
  // Points at the caller's object and is meant for this call alone; each write sets it anew.
  sink_ = &sink;
  // Drops what an earlier write left behind, such as one that threw half-way.
  cursor_ = block_.get();
  textRefusal_.clear();
  put("{\n  \"format\": \"ddp-symbol\",\n  \"version\": 1,\n  \"coord\": {\"text\": ");
  text(symbol.coordText);
  put(", \"value\": ");
  number(symbol.coordValue);
  put(", \"units_per_grid\": ");
  number(symbol.unitsPerGrid);
  put("},\n  \"grid\": {\"real1\": ");
  // Widening a float is exact, and the digits written for the double narrow back to the same float
  // on reading.
  number(static_cast<double>(symbol.gridReal1));
  put(", \"real2\": ");
  number(symbol.gridReal2);
  put(", \"real3\": ");
  number(symbol.gridReal3);
  put(", \"ints\": [");
  for (std::size_t i = 0; i < 5; ++i) {
    if (i > 0) put(", ");
    integer(symbol.gridInts[i]);
  }
  put("]},\n  \"origin\": ");
  point(symbol.origin);
  // A missing extent is shown by leaving the key out, which is how the reader learns of it.
  if (symbol.hasExtent) {
    put(",\n  \"extent\": ");
    numbers(symbol.extent, 4);
  }
  put(",\n  \"dot_setup\": {\"style\": ");
  integer(symbol.dotStyle);
  put(", \"radius\": ");
  number(symbol.dotRadius);
  put(", \"dots_on_rips\": ");
  integer(symbol.dotsOnRips);
  put("},\n  \"registration\": {\"name\": ");
  text(symbol.registrationName);
  put(", \"flag\": ");
  integer(symbol.registrationFlag);
  put("},\n  \"properties\": ");
  properties(symbol.properties, 2);
  put(",\n  \"items\": [");
  for (std::size_t i = 0; i < symbol.items.size(); ++i) {
    if (i > 0) put(',');
    newline(4);
    item(symbol.items[i]);
    flushIfFull();
  }
  if (!symbol.items.empty()) newline(2);
  put("]\n}\n");
  // Waiting until here lets a number that is not finite, wherever it stands, be reported in
  // preference to the text.
  if (!textRefusal_.empty()) throw DdpSimError(kDdpSimCannotWrite, textRefusal_);
  // Taken before the cursor is reset, as the size is measured from it. This last piece holds at
  // least the closing brackets, so a successful write calls the sink at least once.
  const std::size_t size = used();
  cursor_ = block_.get();
  sink(block_.get(), size);
}
