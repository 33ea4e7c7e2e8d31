/*
 * Parses a symbol's JSON text in one forward pass and stores the values straight into a
 * DdpSimSymbol, with no tree in between. The object and array helpers handle brackets and commas
 * and call back into lambdas, which match a key and read its value through the same shared cursor.
 * A false from a value ends each enclosing level in turn, so the whole read gives up at once, with
 * the cursor and the symbol left part-way. Each object keeps a bit set of the keys it has met,
 * which is how a repeated key is refused.
 */
#include "DdpSimSymbolReader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using Symbol = DdpSimSymbol;

// A view into the text being read, not a copy: it has no terminating NUL and lasts only as long as
// that text.
struct Key {
  const char *text;
  std::size_t size;
  template <std::size_t N>
  bool is(const char (&name)[N]) const {
    // N counts the literal's NUL, hence N - 1. Comparing sizes first keeps "at" from matching
    // "attr1" and keeps memcmp inside the key.
    return size == N - 1 && std::memcmp(text, name, N - 1) == 0;
  }
};

// Every read returns false at the first thing it does not take; the caller then gives up.
class Reader {
 public:
  // The byte at `end` must be readable and must not continue a number, because strtod may look at
  // it; the NUL that ends a std::string does this.
  Reader(const char *begin, const char *end) : p_(begin), end_(end) {}

  // Fills s from the whole text; false leaves s partly written.
  bool symbol(Symbol &s);

 private:
  // The objects of the symbol's top level, each of its own keys once.
  bool coord(Symbol &s);
  bool grid(Symbol &s);
  bool dotSetup(Symbol &s);
  bool registration(Symbol &s);

  // The four characters JSON counts as white space, and no others.
  void space() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  // Skips white space before looking, so callers need not; on a mismatch the cursor stays on the
  // character that did not fit.
  bool take(char c) {
    space();
    if (p_ >= end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // A key: no escapes, then the colon.
  bool key(Key &k) {
    if (!take('"')) return false;
    const char *start = p_;
    while (p_ < end_ && *p_ != '"') {
      const unsigned char c = static_cast<unsigned char>(*p_);
      // An escaped key could spell a known name in another way, so it is refused here rather than
      // compared undecoded.
      if (c < 0x20 || c >= 0x80 || c == '\\') return false;
      ++p_;
    }
    if (p_ >= end_) return false;
    k = Key{start, static_cast<std::size_t>(p_ - start)};
    ++p_;
    return take(':');
  }

  // Walks one object. onKey is called with the cursor just after the colon and must consume
  // exactly that key's value; it is also what refuses unknown keys. An empty object succeeds
  // without a call, so a caller with required keys checks for them afterwards.
  template <typename OnKey>
  bool object(OnKey &&onKey) {
    if (!take('{')) return false;
    space();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      Key k;
      if (!key(k) || !onKey(k)) return false;
      space();
      if (p_ >= end_) return false;
      if (*p_ == ',') {
        // The next round demands a key, so a trailing comma as in {"a": 1,} fails there.
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  // The same walk for a list. The callback gets no index or count, so a caller that needs a
  // certain length counts for itself, and [] succeeds with no call at all.
  template <typename OnElement>
  bool array(OnElement &&onElement) {
    if (!take('[')) return false;
    space();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      if (!onElement()) return false;
      space();
      if (p_ >= end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  // Plain ASCII with the short escapes; \u and other bytes are left to the full parser, which
  // checks the encoding.
  bool string(std::string &out) {
    // Works in two steps: the run up to the first quote or backslash is copied as a block, and
    // only a text with an escape enters the second loop, which appends byte by byte. A text
    // without escapes finds the closing quote at once and skips that loop.
    if (!take('"')) return false;
    const char *start = p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\') {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c >= 0x80) return false;
      ++p_;
    }
    out.assign(start, p_);
    while (p_ < end_ && *p_ != '"') {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c >= 0x80) return false;
      if (c == '\\') {
        // The byte after the backslash is consumed within this round, so an escaped quote does not
        // end the text.
        if (++p_ >= end_) return false;
        switch (*p_) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          default: return false;
        }
      } else {
        out += static_cast<char>(c);
      }
      ++p_;
    }
    if (p_ >= end_) return false;
    ++p_;
    return true;
  }

  // A number token. Integers the full parser holds as 64-bit integers come back in `whole` with
  // `integral` set; others as a double, converted as that parser converts them.
  bool numberToken(bool &integral, long long &whole, double &real) {
    space();
    const char *start = p_;
    bool negative = false;
    if (p_ < end_ && *p_ == '-') {
      negative = true;
      ++p_;
    }
    // JSON wants a digit here: "+1", ".5" and a lone "-" are refused.
    if (p_ >= end_ || *p_ < '0' || *p_ > '9') return false;
    unsigned long long magnitude = 0;
    bool overflow = false;
    // A leading zero stands alone. For "007" the token ends after the first 0, and the caller then
    // fails on the next 0, which is no delimiter.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        const unsigned digit = static_cast<unsigned>(*p_ - '0');
        // Tests before multiplying, so the wrap is noticed. With 1844674407370955161 held, a
        // further 5 gives exactly the 64-bit maximum and passes; a 6 lowers the bound to
        // 1844674407370955160 and sets overflow.
        if (magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / 10) overflow = true;
        magnitude = magnitude * 10 + digit;
        ++p_;
      }
    }
    bool fraction = false;
    // Short decimals without an exponent come out exact from integer / power of ten, both exactly
    // held by a double: the one rounding is the division's, as strtod's.
    int places = 0;
    // Collects the digits on both sides of the point as one integer: 12.34 becomes digits 1234
    // with places 2, later divided as 1234 / 100.
    unsigned long long digits = magnitude;
#if defined(__i386__) && !defined(__SSE2_MATH__)
    // x87 arithmetic may round twice: strtod only.
    bool exact = false;
#else
    bool exact = !overflow && magnitude < (1ull << 53);
#endif
    if (p_ < end_ && *p_ == '.') {
      fraction = true;
      ++p_;
      if (p_ >= end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
        if (exact) {
          digits = digits * 10 + static_cast<unsigned>(*p_ - '0');
          // 2^53 bounds the integers a double holds without gaps, and 10^22 is the largest power
          // of ten it holds exactly. The product cannot wrap, as digits was below 2^53 before it.
          // Once exact is false the remaining digits are only stepped over and strtod reads the
          // token again from its start.
          exact = digits < (1ull << 53) && ++places <= 22;
        }
        ++p_;
      }
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      // An exponent alone makes the value a double, so 1e3 is not integral and integer() refuses
      // it.
      fraction = true;
      exact = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (!fraction) {
      // Beyond the signed range the full parser changes representation: left to it.
      const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
      // The negative side reaches one further: -9223372036854775808 is taken, 9223372036854775808
      // is not.
      if (overflow || magnitude > limit + (negative ? 1u : 0u)) return false;
      integral = true;
      // Negating as unsigned avoids signed overflow for the lowest value, whose magnitude has no
      // positive long long.
      whole = negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
      // Set for integers too, so number() can take "5" as 5.0 without looking at `integral`. "-0"
      // comes out as plain 0 here, while "-0.0" takes the path below and keeps its sign.
      real = static_cast<double>(whole);
      return true;
    }
    if (exact) {
      static const double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      // places is at most 22 while exact holds, so the index stays inside the table.
      const double value = static_cast<double>(digits) / kTens[places];
      real = negative ? -value : value;
      integral = false;
      return true;
    }
    // The text ends in a NUL or a JSON delimiter, so strtod stops where the token does.
    char *stop = nullptr;
    // Under a locale whose decimal sign is not the point, strtod stops at the point; `stop` then
    // differs from p_ and the number is refused instead of being cut short.
    real = std::strtod(start, &stop);
    integral = false;
    // The full parser refuses a number that overflows to infinity.
    return stop == p_ && std::isfinite(real);
  }

  // Takes integer and decimal tokens alike.
  bool number(double &out) {
    bool integral;
    long long whole;
    return numberToken(integral, whole, out);
  }

  // Takes whole-number tokens only: 1.0 is refused even though its value is whole.
  template <typename Int>
  bool integer(Int &out) {
    bool integral;
    long long whole;
    double real;
    if (!numberToken(integral, whole, real) || !integral) return false;
    // Checked against the field's own type before the cast, so a value too large for it fails
    // instead of being truncated, and `out` keeps its old value.
    if (whole < std::numeric_limits<Int>::min() || whole > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(whole);
    return true;
  }

  // Requires exactly `count` numbers. Given [1, 2, 3] and a count of 2, the third element is
  // refused before out[2] is touched; given [1], the final comparison fails. Numbers read before a
  // failure stay in `out`.
  bool numbers(double *out, std::size_t count) {
    std::size_t n = 0;
    return array([&] { return n < count && number(out[n++]); }) && n == count;
  }

  // Goes through a local pair, so `out` changes only when both coordinates were read.
  bool point(ddp__point &out) {
    double xy[2];
    if (!numbers(xy, 2)) return false;
    out = ddp__point{xy[0], xy[1]};
    return true;
  }

  // Replaces the old content, unlike properties(), which appends.
  bool points(std::vector<ddp__point> &out) {
    out.clear();
    return array([&] {
      ddp__point p;
      if (!point(p)) return false;
      out.push_back(p);
      return true;
    });
  }

  // A key not seen before in its object; duplicates are left to the full parser.
  static bool first(std::uint32_t &seen, int bit) {
    // Each key of one object needs its own bit: two keys sharing one would make the second look
    // like a duplicate.
    const std::uint32_t mask = std::uint32_t(1) << bit;
    if (seen & mask) return false;
    seen |= mask;
    return true;
  }

  // The text attributes' keys, bits 16 and up of the owner's set.
  bool textAttr(const Key &k, std::uint32_t &seen, Symbol::TextAttr &a) {
    if (k.is("rotation")) return first(seen, 16) && integer(a.rotation);
    if (k.is("justification")) return first(seen, 17) && integer(a.justification);
    if (k.is("height")) return first(seen, 18) && number(a.height);
    if (k.is("at")) return first(seen, 19) && point(a.at);
    if (k.is("font")) return first(seen, 20) && string(a.font);
    if (k.is("extent")) return first(seen, 21) && numbers(a.extent, 4);
    if (k.is("color")) return first(seen, 22) && integer(a.color);
    if (k.is("mirrored")) return first(seen, 23) && integer(a.mirrored);
    if (k.is("text_flag")) return first(seen, 24) && integer(a.textFlag);
    return false;
  }

  // Keys may come in any order, and one that is missing leaves its member as the new Property had
  // it.
  bool property(Symbol::Property &p) {
    std::uint32_t seen = 0;
    if (!object([&](const Key &k) {
          if (k.is("name")) return first(seen, 0) && string(p.name);
          if (k.is("value")) return first(seen, 1) && string(p.value);
          if (k.is("code")) return first(seen, 2) && integer(p.code);
          if (k.is("hidden")) return first(seen, 3) && integer(p.hidden);
          if (k.is("flag1")) return first(seen, 4) && integer(p.flag1);
          if (k.is("fixed")) return first(seen, 5) && integer(p.fixed);
          if (k.is("flag2")) return first(seen, 6) && integer(p.flag2);
          return textAttr(k, seen, p.attr);
        })) {
      return false;
    }
    return (seen & 1u) != 0;  // a property needs its name
  }

  bool properties(std::vector<Symbol::Property> &out) {
    return array([&] {
      // Owners carry a few properties: one allocation instead of a doubling from one.
      if (out.empty()) out.reserve(4);
      // Read in place. The reference from back() stays valid because nothing is appended to `out`
      // until property returns.
      out.emplace_back();
      return property(out.back());
    });
  }

  // Bits 1 to 3 belong to these keys and 4 and 5 to closedAttr, so the keys of a single element
  // kind start at 6.
  bool lineAttr(const Key &k, std::uint32_t &seen, Symbol::Element &e) {
    if (k.is("width")) return first(seen, 1) && integer(e.width);
    if (k.is("style")) return first(seen, 2) && integer(e.style);
    if (k.is("color")) return first(seen, 3) && integer(e.color);
    return false;
  }
  // Tries its own two keys, then hands on to lineAttr, whose false covers an unknown key as well
  // as a bad value.
  bool closedAttr(const Key &k, std::uint32_t &seen, Symbol::Element &e) {
    if (k.is("attr1")) return first(seen, 4) && integer(e.attr1);
    if (k.is("attr2")) return first(seen, 5) && integer(e.attr2);
    return lineAttr(k, seen, e);
  }

  // The kind must come first: the other keys are read by it.
  bool element(Symbol::Element &e) {
    using Kind = Symbol::ElementKind;
    // The first key is handled apart from the rest. A second "kind" reaches the switch below,
    // where no case knows it, and so is refused.
    bool started = false;
    bool kindKnown = false;
    std::uint32_t seen = 0;
    bool hasPoints = false;
    const bool read = object([&](const Key &k) {
      if (!started) {
        started = true;
        std::string kind;
        if (!k.is("kind") || !string(kind)) return false;
        kindKnown = true;
        if (kind == "arc") e.kind = Kind::Arc;
        else if (kind == "line") e.kind = Kind::Line;
        else if (kind == "polyline") e.kind = Kind::Polyline;
        else if (kind == "polygon") e.kind = Kind::Polygon;
        else if (kind == "rectangle") e.kind = Kind::Rectangle;
        else if (kind == "text") e.kind = Kind::Text;
        else if (kind == "dot") e.kind = Kind::Dot;
        else if (kind == "circle") e.kind = Kind::Circle;
        else if (kind == "other") e.kind = Kind::Other;
        else return false;
        return true;
      }
      // Only the keys of the element's own kind are taken: a "radius" in a line fails the read.
      switch (e.kind) {
        case Kind::Arc:
          if (k.is("points")) {
            // Tells a missing list from an empty one: a missing list is filled in after the
            // object, while "points": [] leaves no points and is refused.
            hasPoints = true;
            return first(seen, 6) && points(e.points);
          }
          if (k.is("center")) return first(seen, 7) && point(e.center);
          return lineAttr(k, seen, e);
        case Kind::Line:
          if (k.is("from")) return first(seen, 6) && point(e.from);
          if (k.is("to")) return first(seen, 7) && point(e.to);
          return lineAttr(k, seen, e);
        case Kind::Polyline:
          if (k.is("points")) return first(seen, 6) && points(e.points);
          if (k.is("aux")) return first(seen, 7) && integer(e.aux);
          return lineAttr(k, seen, e);
        case Kind::Polygon:
          if (k.is("points")) return first(seen, 6) && points(e.points);
          if (k.is("aux")) return first(seen, 7) && integer(e.aux);
          return closedAttr(k, seen, e);
        case Kind::Rectangle:
          if (k.is("corners")) return first(seen, 6) && numbers(e.corners, 4);
          return closedAttr(k, seen, e);
        case Kind::Text:
          if (k.is("text")) return first(seen, 6) && string(e.text);
          return textAttr(k, seen, e.attr);
        case Kind::Dot:
          if (k.is("at")) return first(seen, 6) && point(e.at);
          return false;
        case Kind::Circle:
          if (k.is("center")) return first(seen, 6) && point(e.center);
          if (k.is("radius")) return first(seen, 7) && number(e.radius);
          return closedAttr(k, seen, e);
        case Kind::Other:
          if (k.is("type")) return first(seen, 6) && integer(e.type);
          return false;
      }
      return false;
    });
    // An empty object reads well but names no kind, so kindKnown is needed too.
    if (!read || !kindKnown) return false;
    if (e.kind == Kind::Arc) {
      // From here on an arc has exactly three points, given or zero.
      if (!hasPoints) e.points.assign(3, ddp__point{0.0, 0.0});
      if (e.points.size() != 3) return false;
    }
    // Both ends count: 100 and 109 pass, 101 and 108 do not.
    if (e.kind == Kind::Other && e.type >= 101 && e.type <= 108) return false;
    return true;
  }

  // An item is an object with a single key that names its kind, as in {"pin": {...}}. The kind is
  // set before the inner object is read.
  bool item(Symbol::Item &item) {
    int keys = 0;
    const bool read = object([&](const Key &k) {
      if (++keys > 1) return false;
      // Belongs to the inner object; the nested lambdas may hold it by reference because that
      // object is read to its end before this call returns.
      std::uint32_t seen = 0;
      if (k.is("pin")) {
        item.kind = Symbol::ItemKind::Pin;
        return object([&](const Key &b) {
          if (b.is("handle")) return first(seen, 0) && string(item.handle);
          if (b.is("at")) return first(seen, 1) && point(item.at);
          if (b.is("properties")) return first(seen, 2) && properties(item.properties);
          return false;
        });
      }
      if (k.is("graphics")) {
        item.kind = Symbol::ItemKind::Graphics;
        return object([&](const Key &b) {
          if (b.is("properties")) return first(seen, 0) && properties(item.properties);
          if (b.is("elements")) {
            return first(seen, 1) && array([&] {
                     // Like properties, each element is added first and then read in place.
                     item.elements.emplace_back();
                     return element(item.elements.back());
                   });
          }
          return false;
        });
      }
      if (k.is("other")) {
        item.kind = Symbol::ItemKind::Other;
        return object([&](const Key &b) {
          if (b.is("type")) return first(seen, 0) && integer(item.type);
          return false;
        });
      }
      return false;
    });
    // keys is 0 for {}, which object() itself accepts.
    if (!read || keys != 1) return false;
    // Pins and graphics have keys of their own, so their type numbers are not taken under "other".
    return item.kind != Symbol::ItemKind::Other ||
           (item.type != Symbol::kPinType && item.type != Symbol::kGraphicsType);
  }

  // The next unread byte. It only moves forward, so a value that was refused is not tried again in
  // another way.
  const char *p_;
  const char *end_;
};

// Top-level keys may come in any order. Only "format" and "version" are required; any other may be
// missing and then leaves its members of s alone.
bool Reader::symbol(Symbol &s) {
  std::uint32_t seen = 0;
  bool formatOk = false;
  bool versionOk = false;
  const bool read = object([&](const Key &k) {
    if (k.is("format")) {
      std::string format;
      if (!first(seen, 0) || !string(format)) return false;
      // A wrong format or version ends the read at this key, before anything after it is parsed.
      formatOk = format == "ddp-symbol";
      return formatOk;
    }
    if (k.is("version")) {
      int version = 0;
      if (!first(seen, 1) || !integer(version)) return false;
      versionOk = version == 1;
      return versionOk;
    }
    if (k.is("coord")) return first(seen, 2) && coord(s);
    if (k.is("grid")) return first(seen, 3) && grid(s);
    if (k.is("origin")) return first(seen, 4) && point(s.origin);
    if (k.is("extent")) {
      // The key's presence is itself part of the model: without it hasExtent is not touched.
      s.hasExtent = true;
      return first(seen, 5) && numbers(s.extent, 4);
    }
    if (k.is("dot_setup")) return first(seen, 6) && dotSetup(s);
    if (k.is("registration")) return first(seen, 7) && registration(s);
    if (k.is("properties")) return first(seen, 8) && properties(s.properties);
    if (k.is("items")) {
      return first(seen, 9) && array([&] {
               s.items.emplace_back();
               return item(s.items.back());
             });
    }
    return false;
  });
  if (!read || !formatOk || !versionOk) return false;
  space();
  // Only white space may follow the closing brace; further text fails the read.
  return p_ == end_;
}

// The inner objects have bit sets of their own, so their numbering starts again at 0.
bool Reader::coord(Symbol &s) {
  std::uint32_t inner = 0;
  return object([&](const Key &c) {
    if (c.is("text")) return first(inner, 0) && string(s.coordText);
    if (c.is("value")) return first(inner, 1) && number(s.coordValue);
    if (c.is("units_per_grid")) return first(inner, 2) && number(s.unitsPerGrid);
    return false;
  });
}

bool Reader::grid(Symbol &s) {
  std::uint32_t inner = 0;
  return object([&](const Key &g) {
    if (g.is("real1")) {
      double real1;
      if (!first(inner, 0) || !number(real1)) return false;
      // The model holds this one as a float, so the number is read as a double and then narrowed;
      // the other two reals stay doubles.
      s.gridReal1 = static_cast<float>(real1);
      return true;
    }
    if (g.is("real2")) return first(inner, 1) && number(s.gridReal2);
    if (g.is("real3")) return first(inner, 2) && number(s.gridReal3);
    if (g.is("ints")) {
      std::size_t n = 0;
      // Exactly five: n < 5 stops a sixth before it is stored, n == 5 refuses a shorter list.
      return first(inner, 3) && array([&] { return n < 5 && integer(s.gridInts[n++]); }) && n == 5;
    }
    return false;
  });
}

// The radius may be written 2 or 2.5, but style and dots_on_rips must be whole-number tokens.
bool Reader::dotSetup(Symbol &s) {
  std::uint32_t inner = 0;
  return object([&](const Key &d) {
    if (d.is("style")) return first(inner, 0) && integer(s.dotStyle);
    if (d.is("radius")) return first(inner, 1) && number(s.dotRadius);
    if (d.is("dots_on_rips")) return first(inner, 2) && integer(s.dotsOnRips);
    return false;
  });
}

// A name with bytes outside ASCII makes string() fail, and with it the read of the whole text.
bool Reader::registration(Symbol &s) {
  std::uint32_t inner = 0;
  return object([&](const Key &r) {
    if (r.is("name")) return first(inner, 0) && string(s.registrationName);
    if (r.is("flag")) return first(inner, 1) && integer(s.registrationFlag);
    return false;
  });
}

}  // namespace

// Pass a freshly made symbol: properties and items are appended, and members whose keys are
// missing keep their old values. After false, discard what was filled in.
bool DdpSimSymbolReader::read(const std::string &text, DdpSimSymbol &symbol) {
  Reader reader(text.data(), text.data() + text.size());
  return reader.symbol(symbol);
}
