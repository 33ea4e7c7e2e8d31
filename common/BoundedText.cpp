#include "BoundedText.h"

namespace {

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string BoundedText::cut(const char *text, std::size_t size, std::size_t limit) {
  if (size <= limit) return std::string(text, size);
  // Back to the start of a character at the head's end, on to one at the tail's start: a cut
  // never leaves half a character for a terminal or a JSON writer to choke on.
  std::size_t head = limit - limit / 4;
  while (head > 0 && continues(text[head])) --head;
  std::size_t tail = size - limit / 4;
  while (tail < size && continues(text[tail])) ++tail;
  return std::string(text, head) + "... (" + std::to_string(size) + " bytes in all) ..." +
         std::string(text + tail, size - tail);
}
