/*
 * Splits a text into tokens once, in the constructor, and then hands them out. The tokens are
 * copies, so the source text may go away afterwards. nextToken() moves a cursor, while getToken()
 * reads by index and leaves it alone.
 */
#include "KxStringTokenizer.h"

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
  // An empty text has no tokens at all, even when empty tokens are kept.
  if (*text == '\0') return;
  // The separators as a table of bytes; NUL never separates, it ends the text.
  bool separating[256] = {};
  if (separators != nullptr) {
    for (const char *s = separators; *s != '\0'; ++s) {
      separating[static_cast<unsigned char>(*s)] = true;
      // Without anyOfSeparators only the first character of separators divides the text; the rest
      // are ignored.
      if (!anyOfSeparators) break;
    }
  }
  auto isSeparator = [&separating](char c) { return separating[static_cast<unsigned char>(c)]; };
  // Room for every token at once: map files split a line for every pin.
  size_t most = 1;
  // Separators plus one is the upper limit: "a,,b" reserves 3, which collapsing fills with 2
  // tokens and keeping empty ones with 3.
  for (const char *p = text; *p != '\0'; ++p) most += isSeparator(*p) ? 1 : 0;
  tokens.reserve(most);

  const char *start = text;
  for (const char *p = text;; ++p) {
    // The terminator closes the last token too, so "a," gives a final empty token unless runs are
    // collapsed.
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

// Returns an empty string at the end, which looks like an empty token; hasMoreTokens() tells them
// apart.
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
