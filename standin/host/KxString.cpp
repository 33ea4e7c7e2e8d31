#include "KxString.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The cast matters: tolower is undefined for a negative char other than EOF, which bytes above 127
// are where char is signed.
int lowerOf(char c) { return std::tolower(static_cast<unsigned char>(c)); }

}  // namespace

KxString::KxString() = default;

KxString::KxString(const char *value) : text(value != nullptr ? value : "") {}

// Takes count bytes as they are, so value needs no terminator but must really have that many.
KxString::KxString(const char *value, int count)
    : text(value != nullptr && count > 0 ? std::string(value, static_cast<size_t>(count))
                                         : std::string()) {}

KxString::KxString(const KxString &other) : KxObject(other), text(other.text) {}

// Only the text moves; observers and locks stay with other. The clear gives other a known empty
// state, which a moved-from std::string does not promise.
KxString::KxString(KxString &&other) noexcept : KxObject(), text(std::move(other.text)) {
  other.text.clear();
}

KxString &KxString::operator=(const KxString &other) {
  // Leaves this object's observers and locks alone.
  if (this != &other) text = other.text;
  return *this;
}

KxString &KxString::operator=(KxString &&other) noexcept {
  if (this != &other) {
    text = std::move(other.text);
    other.text.clear();
  }
  return *this;
}

KxString &KxString::operator=(const char *value) { return assign(value); }

KxString::~KxString() = default;

char KxString::charAt(int index) const {
  // Out of range reads as NUL, which a stored NUL byte also gives, so compare with length() to
  // tell them apart.
  if (index < 0 || index >= length()) return '\0';
  return text[static_cast<size_t>(index)];
}

// Texts are assigned, appended and inserted in the room the string has: a copy first would be an
// allocation for every text past the short ones, for every map line and every name. The standard
// string takes a value that points into itself.
KxString &KxString::assign(const char *value) {
  if (value == nullptr) {
    text.clear();
  } else {
    text.assign(value);
  }
  return *this;
}

KxString &KxString::assign(const char *value, int count) {
  // Null or a count of zero or less empties the string rather than leaving it unchanged.
  if (value == nullptr || count <= 0) {
    text.clear();
  } else {
    text.assign(value, static_cast<size_t>(count));
  }
  return *this;
}

KxString &KxString::append(const char *value) {
  if (value != nullptr) text.append(value);
  return *this;
}

KxString &KxString::append(const KxString &value) {
  text.append(value.text);
  return *this;
}

KxString &KxString::append(char c) {
  text.push_back(c);
  return *this;
}

KxString &KxString::format(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  formatV(fmt, args);
  va_end(args);
  return *this;
}

KxString &KxString::appendFormat(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  appendFormatV(fmt, args);
  va_end(args);
  return *this;
}

KxString &KxString::formatV(const char *fmt, va_list args) {
  // Formatted into a separate string first: an argument may be this string's own text.
  KxString result;
  result.appendFormatV(fmt, args);
  // A null format leaves result empty, so format() then clears the text, while appendFormat()
  // leaves it as it was.
  text.swap(result.text);
  return *this;
}

KxString &KxString::appendFormatV(const char *fmt, va_list args) {
  if (fmt == nullptr) return *this;
  char small[256];
  va_list measure;
  // Formatting uses up a va_list, so each of the two possible passes works on its own copy.
  va_copy(measure, args);
  // Returns the full length without the terminator, even when the output was cut to fit.
  int needed = std::vsnprintf(small, sizeof small, fmt, measure);
  va_end(measure);
  if (needed < 0) return *this;
  // 255 characters fit with their terminator; at 256 the text is formatted again into a buffer of
  // 257.
  if (static_cast<size_t>(needed) < sizeof small) {
    text.append(small, static_cast<size_t>(needed));
    return *this;
  }
  std::string buffer(static_cast<size_t>(needed) + 1, '\0');
  va_list again;
  va_copy(again, args);
  int written = std::vsnprintf(&buffer[0], buffer.size(), fmt, again);
  va_end(again);
  if (written > 0) text.append(buffer.data(), static_cast<size_t>(std::min(written, needed)));
  return *this;
}

KxString KxString::formatted(const char *fmt, ...) {
  KxString result;
  va_list args;
  va_start(args, fmt);
  result.appendFormatV(fmt, args);
  va_end(args);
  return result;
}

int KxString::compare(const char *other) const {
  // Compares bytes up to the first NUL and treats null as empty; the sign is then reduced to -1, 0
  // or 1.
  int result = std::strcmp(text.c_str(), other != nullptr ? other : "");
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int KxString::compareNoCase(const char *other) const {
  const char *a = text.c_str();
  const char *b = other != nullptr ? other : "";
  for (;; ++a, ++b) {
    int ca = lowerOf(*a);
    int cb = lowerOf(*b);
    // The end of a string counts as 0 and so sorts before any character. "Ab" against "aC" ties on
    // the first letter, then b is below c and the result is -1.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

bool KxString::startsWith(const char *prefix) const {
  // A null prefix matches, just as an empty one does; endsWith() follows the same rule.
  if (prefix == nullptr) return true;
  size_t n = std::strlen(prefix);
  return text.size() >= n && text.compare(0, n, prefix) == 0;
}

bool KxString::endsWith(const char *suffix) const {
  if (suffix == nullptr) return true;
  size_t n = std::strlen(suffix);
  // The size test must come first, or size() - n would wrap around for a suffix longer than the
  // text.
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

int KxString::find(const char *needle, int start) const {
  // A start equal to the length is allowed: an empty needle is found there, anything else gives
  // npos.
  if (needle == nullptr || start < 0 || start > length()) return npos;
  size_t at = text.find(needle, static_cast<size_t>(start));
  return at == std::string::npos ? npos : static_cast<int>(at);
}

int KxString::find(char c, int start) const {
  if (start < 0 || start > length()) return npos;
  size_t at = text.find(c, static_cast<size_t>(start));
  return at == std::string::npos ? npos : static_cast<int>(at);
}

int KxString::findLast(const char *needle) const {
  if (needle == nullptr) return npos;
  // An empty needle is found at the very end, so the result is the length.
  size_t at = text.rfind(needle);
  return at == std::string::npos ? npos : static_cast<int>(at);
}

int KxString::findLast(char c) const {
  size_t at = text.rfind(c);
  return at == std::string::npos ? npos : static_cast<int>(at);
}

KxString KxString::substring(int start, int count) const {
  int size = length();
  // A negative start moves to 0 without shortening count, so on "abcdef" a start of -2 with count
  // 3 gives "abc".
  if (start < 0) start = 0;
  if (start >= size || count == 0) return KxString();
  int available = size - start;
  // A negative count means the rest of the text. On "abcdef", start 4 and count 10 leave 2
  // available and give "ef".
  int n = (count < 0 || count > available) ? available : count;
  return KxString(text.c_str() + start, n);
}

KxString KxString::right(int count) const {
  if (count <= 0) return KxString();
  int size = length();
  // Asking for more than there is gives the whole text; right(2) of "abcde" becomes substring(3,
  // 2), "de".
  return count >= size ? *this : substring(size - count, count);
}

int KxString::replaceAll(const char *from, const char *to) {
  // An empty needle would match everywhere without moving forward, so it counts as no match.
  if (from == nullptr || *from == '\0') return 0;
  const size_t fromLength = std::strlen(from);
  size_t at = text.find(from, 0, fromLength);
  if (at == std::string::npos) return 0;
  const char *replacement = to != nullptr ? to : "";
  const size_t replacementLength = std::strlen(replacement);
  std::string result;
  int count = 0;
  size_t pos = 0;
  // The search resumes behind each match in the old text, so inserted text is never searched.
  // Replacing "aa" by "b" in "aaa" gives "ba" and a count of 1. The old text stays whole until the
  // swap, so from and to may point into it.
  for (; at != std::string::npos; at = text.find(from, pos, fromLength)) {
    result.append(text, pos, at - pos);
    result.append(replacement, replacementLength);
    pos = at + fromLength;
    ++count;
  }
  result.append(text, pos, std::string::npos);
  text.swap(result);
  return count;
}

int KxString::replaceAll(char from, char to) {
  int count = 0;
  for (char &c : text) {
    // Counts matches, so the result is above zero even when from and to are the same character.
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

int KxString::removeAll(char c) {
  // Moves the kept characters forward and leaves a tail to erase: "a-b-c" without '-' keeps 3 of
  // 5, so 2 are reported.
  const auto kept = std::remove(text.begin(), text.end(), c);
  const int removed = static_cast<int>(text.end() - kept);
  text.erase(kept, text.end());
  return removed;
}

KxString &KxString::insert(int index, const char *value) {
  if (value == nullptr) return *this;
  // An index outside the text is moved to the nearer end, whereas erase() ignores one.
  if (index < 0) index = 0;
  if (index > length()) index = length();
  text.insert(static_cast<size_t>(index), value);
  return *this;
}

KxString &KxString::erase(int index, int count) {
  if (index < 0 || index >= length() || count == 0) return *this;
  // A negative count erases to the end. The comparison uses length() - index because index + count
  // could overflow.
  if (count < 0 || count > length() - index) count = length() - index;
  text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return *this;
}

KxString &KxString::trim(TrimMode mode, const char *chars) {
  if (chars == nullptr || *chars == '\0' || text.empty()) return *this;
  if (mode == TrimBoth || mode == TrimEnd) {
    // chars is a set of single characters, not a word. "xxabx" with "x" keeps up to index 3,
    // giving "xxab", and the start pass then leaves "ab". If nothing but such characters is found,
    // the text becomes empty.
    size_t last = text.find_last_not_of(chars);
    text.erase(last == std::string::npos ? 0 : last + 1);
  }
  if (mode == TrimBoth || mode == TrimStart) {
    size_t first = text.find_first_not_of(chars);
    text.erase(0, first == std::string::npos ? text.size() : first);
  }
  return *this;
}

KxString &KxString::toUpper() {
  for (char &c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

int KxString::toInt() const {
  long value = toLong();
  // Clamps where long is wider than int; a plain cast would change the value.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Skips leading white space and stops at the first character that is no digit: "12px" gives 12 and
// "px" gives 0.
long KxString::toLong() const {
  // strtol rather than atoi: the same digits, but an overflow saturates instead of being undefined.
  return std::strtol(text.c_str(), nullptr, 10);
}

KxString KxString::fromInt(long value) { return formatted("%ld", value); }

KxString *KxString::getClassName() const {
  static KxString name("KxString");
  return &name;
}

// The key is this object itself, so the pointer is good only while the string lives.
const KxString *KxString::getObjectKey() const { return this; }

bool KxString::isEqual(const KxObject *other) const {
  if (other == this) return true;
  if (other == nullptr || !other->isKindOf("KxString")) return false;
  // Compares the whole text, bytes after a NUL included, unlike compare().
  return static_cast<const KxString *>(other)->text == text;
}

bool KxString::isKindOf(const char *className) const {
  return KxString::getClassName()->equals(className) || KxObject::isKindOf(className);
}

KxObject *KxString::clone() const { return new KxString(*this); }

KxString *KxString::toString(KxString &out) const {
  if (&out != this) out = *this;
  return &out;
}
