// The widths and ink heights of texts in the one font the pictures name, from that font's own
// tables (FontMetricsTable.inc, written by scripts/measure-font.py), so that a layout can tell
// where a text will stand before any renderer draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TextMetrics {
 public:
  // Along the baseline from the text's start: ink from left to right, advance width; above the
  // baseline ascent, below it descent (both positive when the ink reaches there). All in the
  // units of the font size given.
  struct Extent {
    double left = 0;
    double right = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
  };

  static Extent measure(const std::string &utf8, double size);
  static double getWidth(const std::string &utf8, double size) { return measure(utf8, size).width; }
  // The CSS font settings the measures hold for: the family, no kerning and no ligatures.
  static const char *getFontStyle();
  // The longest start of text, in whole characters, that with "…" after it is at most width wide;
  // "…" alone when no character fits, empty when even that does not.
  static std::string shorten(const std::string &text, double size, double width);
  static std::vector<std::uint32_t> decode(const std::string &utf8);
  static const char *const kEllipsis;
};
