// Formats a symbol as its file's text straight into blocks handed to a sink, without a JSON tree:
// the same bytes the file format has always had (docs/ddp-stand-in.md, "Writing"), at a small
// part of the cost. A number that is not finite or a text that is not UTF-8 is refused with the
// cause; the number's refusal wins when a symbol holds both, whatever their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DdpSimSymbol.h"

class DdpSimSymbolWriter {
 public:
  // Takes each full block, and the last one, in order; may throw to stop the writing.
  using Sink = std::function<void(const char *data, std::size_t size)>;

  DdpSimSymbolWriter();
  DdpSimSymbolWriter(const DdpSimSymbolWriter &) = delete;
  DdpSimSymbolWriter &operator=(const DdpSimSymbolWriter &) = delete;

  // The whole text to sink; throws DdpSimError (kDdpSimCannotWrite) on a value that cannot be
  // written. After a refusal the sink has been given nothing past the block in which the bad
  // value lies. A writer kept for many symbols keeps its block and the digits of the numbers
  // it wrote last.
  void write(const DdpSimSymbol &symbol, const Sink &sink);

  // Blocks go to the sink once they hold this much.
  static const std::size_t kBlockSize = 64 * 1024;

 private:
  // The digits of a number written before, found by its bits: a symbol repeats few values
  // (the grid's steps, heights, zeros), and formatting one costs many times a look-up.
  struct CachedNumber {
    std::uint64_t bits;
    std::uint8_t length;
    char digits[31];
  };
  static const unsigned kCacheBits = 10;
  static const std::size_t kCachedNumbers = std::size_t(1) << kCacheBits;

  // Room for size more bytes at the cursor.
  void room(std::size_t size) {
    if (static_cast<std::size_t>(limit_ - cursor_) < size) grow(size);
  }
  void grow(std::size_t size);
  void put(const char *data, std::size_t size) {
    room(size);
    std::memcpy(cursor_, data, size);
    cursor_ += size;
  }
  template <std::size_t N>
  void put(const char (&literal)[N]) {
    put(literal, N - 1);
  }
  void put(char c) {
    room(1);
    *cursor_++ = c;
  }
  std::size_t used() const { return static_cast<std::size_t>(cursor_ - block_.get()); }
  // A line break and indent spaces.
  void newline(int indent);
  void number(double value);
  void integer(long long value);
  void text(const std::string &value);
  void point(const ddp__point &p);
  void numbers(const double *values, std::size_t count);
  void points(const std::vector<ddp__point> &list);
  void textAttr(const DdpSimSymbol::TextAttr &attr);
  void property(const DdpSimSymbol::Property &p);
  // A list of properties at indent: "[]", or one property per line.
  void properties(const std::vector<DdpSimSymbol::Property> &list, int indent);
  void element(const DdpSimSymbol::Element &e);
  // An element's members after its kind, as its kind has them.
  void elementShape(const DdpSimSymbol::Element &e);
  // The width, style and colour of a drawn outline; with the two fill attributes of a closed one.
  void lineAttributes(const DdpSimSymbol::Element &e);
  void closedAttributes(const DdpSimSymbol::Element &e);
  void item(const DdpSimSymbol::Item &item);
  void flushIfFull();

  const Sink *sink_ = nullptr;
  std::unique_ptr<char[]> block_;
  char *cursor_ = nullptr;
  char *limit_ = nullptr;
  std::unique_ptr<CachedNumber[]> cache_;
  // The refusal of a text, held until the end: a number refused after it is told instead.
  std::string textRefusal_;
};
