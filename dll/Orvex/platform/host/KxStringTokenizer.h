// Splits a text into tokens at a separator character. The text is copied at construction, so the
// source may change while tokens are taken.
#pragma once

#include <vector>

#include "KxString.h"

class HOST_API KxStringTokenizer : public KxObject {
 public:
  // collapseRuns true: a run of separators is one boundary and leading or trailing separators
  // give no tokens, so no token is ever empty. false: every separator ends a token, and empty
  // tokens are kept ("a,,b" gives "a", "", "b"; "" gives none).
  // anyOfSeparators true: every character of separators is a separator. false: only its first
  // character is (an empty separators text splits nothing).
  KxStringTokenizer(const KxString &text, const char *separators, bool collapseRuns = true,
                    bool anyOfSeparators = false);
  KxStringTokenizer(const char *text, const char *separators, bool collapseRuns = true,
                    bool anyOfSeparators = false);
  ~KxStringTokenizer() override;

  bool hasMoreTokens() const;
  // The next token into token; false (token emptied) when there are no more.
  bool nextToken(KxString &token);
  // The next token, or empty when there are no more.
  KxString nextToken();
  // All tokens, whatever has been taken already.
  int countTokens() const { return static_cast<int>(tokens.size()); }
  // The token at index, or null out of range.
  const KxString *getToken(int index) const;
  // Starts again from the first token.
  void reset() { nextIndex = 0; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  void split(const char *text, const char *separators, bool collapseRuns, bool anyOfSeparators);

  std::vector<KxString> tokens;
  int nextIndex;
};
