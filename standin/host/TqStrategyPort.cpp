#include "TqStrategyPort.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// The host writes low-asserted names with this suffix: RESET_N.
const char *const kLowAssertionSuffix = "_N";

// Parses a decimal integer (optional sign) filling all of text.
bool parseIndex(const KxString &text, int &value) {
  if (text.isEmpty() || text.length() > 11) return false;
  int i = 0;
  if (text.charAt(0) == '-' || text.charAt(0) == '+') i = 1;
  if (i >= text.length()) return false;
  for (int j = i; j < text.length(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(text.charAt(j)))) return false;
  }
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  if (parsed > INT_MAX || parsed < INT_MIN) return false;
  value = static_cast<int>(parsed);
  return true;
}
}  // namespace

bool TqStrategyPort::parsePortName(const KxString &name, KxString &base, KxString *range,
                                   int *first, int *last) {
  const int open = name.find('<');
  const KxString whole(name);  // name and base may be the same string
  base = open == KxString::npos ? whole : whole.left(open);
  if (open == KxString::npos) return false;
  // A low-asserted bus or bit keeps the suffix after its range (EN<0..3>_N): the range ends just
  // before the suffix, and the base is still the text before "<".
  int close = whole.length() - 1;
  const int suffixLength = static_cast<int>(std::strlen(kLowAssertionSuffix));
  if (whole.endsWith(kLowAssertionSuffix) && whole.charAt(close - suffixLength) == '>') {
    close -= suffixLength;
  }
  if (whole.charAt(close) != '>') return false;
  const KxString inside = whole.substring(open + 1, close - open - 1);
  if (range != nullptr) *range = inside;
  const int dots = inside.find("..");
  int a = 0, b = 0;
  if (dots == KxString::npos) {
    if (!parseIndex(inside, a)) return false;
    if (first != nullptr) *first = a;
    if (last != nullptr) *last = a;
    return false;
  }
  if (!parseIndex(inside.left(dots), a) || !parseIndex(inside.substring(dots + 2), b)) {
    return false;
  }
  if (first != nullptr) *first = a;
  if (last != nullptr) *last = b;
  return true;
}

const char *TqStrategyPort::getVelmarWriteAssertionStr() { return kLowAssertionSuffix; }

bool TqStrategyPort::normalizeForAssertion(Domain from, Domain to, KxString *name) {
  if (name == nullptr || from == to || name->length() < 2) return false;
  const char mark = name->charAt(0);
  if (mark != '~' && mark != '!') return false;
  name->erase(0, 1);
  if (!name->endsWith(kLowAssertionSuffix)) name->append(kLowAssertionSuffix);
  return true;
}

bool TqStrategyPort::isLowAsserted(const KxString *name) {
  if (name == nullptr || name->isEmpty()) return false;
  if (name->charAt(0) == '~' || name->charAt(0) == '!') return name->length() > 1;
  return name->length() > 2 && name->endsWith(kLowAssertionSuffix);
}
