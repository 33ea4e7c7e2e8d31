#include "KxStringTokenizer.h"

#include <cstring>

KxStringTokenizer::KxStringTokenizer(const KxString &text, const char *separators,
                                     bool collapseRuns, bool anyOfSeparators)
    : nextIndex(0) {
  split(text.c_str(), separators, collapseRuns, anyOfSeparators);
}

KxStringTokenizer::KxStringTokenizer(const char *text, const char *separators, bool collapseRuns,
                                     bool anyOfSeparators)
    : nextIndex(0) {
  split(text != nullptr ? text : "", separators, collapseRuns, anyOfSeparators);
}

KxStringTokenizer::~KxStringTokenizer() = default;

void KxStringTokenizer::split(const char *text, const char *separators, bool collapseRuns,
                              bool anyOfSeparators) {
  if (*text == '\0') return;
  std::string set;
  if (separators != nullptr && *separators != '\0')
    set = anyOfSeparators ? std::string(separators) : std::string(1, *separators);
  auto isSeparator = [&set](char c) { return !set.empty() && set.find(c) != std::string::npos; };

  const char *start = text;
  for (const char *p = text;; ++p) {
    if (*p == '\0' || isSeparator(*p)) {
      int length = static_cast<int>(p - start);
      if (length > 0 || !collapseRuns) tokens.emplace_back(start, length);
      if (*p == '\0') break;
      start = p + 1;
    }
  }
}

bool KxStringTokenizer::hasMoreTokens() const { return nextIndex < countTokens(); }

bool KxStringTokenizer::nextToken(KxString &token) {
  if (!hasMoreTokens()) {
    token.clear();
    return false;
  }
  token = tokens[static_cast<size_t>(nextIndex++)];
  return true;
}

KxString KxStringTokenizer::nextToken() {
  KxString token;
  nextToken(token);
  return token;
}

const KxString *KxStringTokenizer::getToken(int index) const {
  if (index < 0 || index >= countTokens()) return nullptr;
  return &tokens[static_cast<size_t>(index)];
}

KxString *KxStringTokenizer::getClassName() const {
  static KxString name("KxStringTokenizer");
  return &name;
}

bool KxStringTokenizer::isKindOf(const char *className) const {
  return KxStringTokenizer::getClassName()->equals(className) || KxObject::isKindOf(className);
}
