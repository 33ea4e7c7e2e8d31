// The host's 8-bit text: grows as needed, printf-style formatting, case-insensitive comparison,
// search, replace and trim.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "KxObject.h"

#if defined(__GNUC__) && defined(__MINGW_PRINTF_FORMAT)
#define KX_PRINTF_FORMAT(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#elif defined(__GNUC__)
#define KX_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define KX_PRINTF_FORMAT(fmt, args)
#endif

class HOST_API KxString : public KxObject {
 public:
  enum TrimMode { TrimBoth = 0, TrimStart = 1, TrimEnd = 2 };
  // Returned by the find operations when there is no match.
  enum : int { npos = -1 };

  KxString();
  KxString(const char *value);  // NOLINT: implicit on purpose, a null text is empty
  KxString(const char *value, int count);
  KxString(const KxString &other);
  KxString(KxString &&other) noexcept;
  KxString &operator=(const KxString &other);
  KxString &operator=(KxString &&other) noexcept;
  KxString &operator=(const char *value);
  ~KxString() override;

  // Always NUL-terminated, never null; valid until the string changes.
  const char *c_str() const { return text.c_str(); }
  const char *getText() const { return text.c_str(); }
  int length() const { return static_cast<int>(text.size()); }
  bool isEmpty() const { return text.empty(); }
  // The character at index, or NUL outside the string.
  char charAt(int index) const;

  void clear() { text.clear(); }
  KxString &assign(const char *value);
  KxString &assign(const char *value, int count);
  KxString &append(const char *value);
  KxString &append(const KxString &value);
  KxString &append(char c);
  KxString &operator+=(const char *value) { return append(value); }
  KxString &operator+=(const KxString &value) { return append(value); }
  KxString &operator+=(char c) { return append(c); }

  // printf-style; the text grows to whatever the format produces.
  KxString &format(const char *fmt, ...) KX_PRINTF_FORMAT(2, 3);
  KxString &appendFormat(const char *fmt, ...) KX_PRINTF_FORMAT(2, 3);
  KxString &formatV(const char *fmt, va_list args);
  KxString &appendFormatV(const char *fmt, va_list args);
  static KxString formatted(const char *fmt, ...) KX_PRINTF_FORMAT(1, 2);

  // Byte-wise comparison; < 0, 0, > 0. A null text compares as empty.
  int compare(const char *other) const;
  // ASCII letters compared without regard to case.
  int compareNoCase(const char *other) const;
  bool equals(const char *other) const { return compare(other) == 0; }
  bool equalsNoCase(const char *other) const { return compareNoCase(other) == 0; }
  bool startsWith(const char *prefix) const;
  bool endsWith(const char *suffix) const;

  // Index of the first match at or after start, or npos.
  int find(const char *needle, int start = 0) const;
  int find(char c, int start = 0) const;
  // Index of the last match, or npos.
  int findLast(const char *needle) const;
  int findLast(char c) const;
  bool contains(const char *needle) const { return find(needle) != npos; }

  // count < 0 means to the end; out-of-range parts are clipped, never an error.
  KxString substring(int start, int count = -1) const;
  KxString left(int count) const { return substring(0, count); }
  KxString right(int count) const;

  // Replaces every non-overlapping occurrence, left to right; returns how many were replaced.
  // An empty pattern replaces nothing.
  int replaceAll(const char *from, const char *to);
  int replaceAll(char from, char to);
  // Removes every occurrence of c; returns how many were removed.
  int removeAll(char c);
  KxString &insert(int index, const char *value);
  KxString &erase(int index, int count = -1);

  // Removes the characters of chars (white space by default) from the chosen ends.
  KxString &trim(TrimMode mode = TrimBoth, const char *chars = " \t\r\n\f\v");
  KxString &trimStart(const char *chars = " \t\r\n\f\v") { return trim(TrimStart, chars); }
  KxString &trimEnd(const char *chars = " \t\r\n\f\v") { return trim(TrimEnd, chars); }

  KxString &toUpper();

  // atoi semantics: leading white space, an optional sign, then digits; 0 when none.
  int toInt() const;
  long toLong() const;
  static KxString fromInt(long value);

  KxString *getClassName() const override;
  const KxString *getObjectKey() const override;
  // Equal to another KxString with the same bytes.
  bool isEqual(const KxObject *other) const override;
  bool isKindOf(const char *className) const override;
  KxObject *clone() const override;
  KxString *toString(KxString &out) const override;

  friend bool operator==(const KxString &a, const KxString &b) { return a.text == b.text; }
  friend bool operator==(const KxString &a, const char *b) { return a.compare(b) == 0; }
  friend bool operator==(const char *a, const KxString &b) { return b.compare(a) == 0; }
  friend bool operator!=(const KxString &a, const KxString &b) { return !(a == b); }
  friend bool operator!=(const KxString &a, const char *b) { return !(a == b); }
  friend bool operator!=(const char *a, const KxString &b) { return !(a == b); }
  friend bool operator<(const KxString &a, const KxString &b) { return a.text < b.text; }

 private:
  std::string text;
};
