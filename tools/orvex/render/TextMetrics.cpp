/*
 * Measures text by decoding UTF-8 into code points, looking each one up in a glyph table and
 * adding up advances and ink bounds in font units, which are scaled to the requested size only at
 * the end. Shortening builds on the same measuring, so its cuts agree with the widths reported
 * elsewhere.
 */
#include "TextMetrics.h"

#include <algorithm>

namespace {

struct GlyphMetrics {
  std::uint32_t code;
  int advance;
  int xMin, yMin, xMax, yMax;
};

#include "FontMetricsTable.inc"

// A character the table lacks is taken as wide as an em and as tall as the font's whole line,
// whatever a renderer puts in its place.
const GlyphMetrics kUnknown = {0, kUnitsPerEm, 0, -kDescent, kUnitsPerEm, kAscent};

// The table is in code point order.
const GlyphMetrics &glyphOf(std::uint32_t code) {
  const auto end = std::end(kGlyphs);
  const auto found = std::lower_bound(std::begin(kGlyphs), end, code,
                                      [](const GlyphMetrics &g, std::uint32_t c) { return g.code < c; });
  return found != end && found->code == code ? *found : kUnknown;
}

}  // namespace

const char *const TextMetrics::kEllipsis = "\u2026";

// Kerning and ligatures are off because measuring adds plain advances, one glyph per code point.
const char *TextMetrics::getFontStyle() {
  return "font-family: 'Liberation Sans', Arimo, Arial, Helvetica, sans-serif; "
         "font-kerning: none; font-variant-ligatures: none;";
}

std::vector<std::uint32_t> TextMetrics::decode(const std::string &utf8) {
  std::vector<std::uint32_t> codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // The mask strips the length marker from the lead byte: for the three bytes E2 80 A6 it is 0F,
    // leaving 2, and the next two bytes bring the code to 2026 hex.
    std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    std::size_t next = i + 1;
    for (; next < i + static_cast<std::size_t>(length) && next < utf8.size(); ++next) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[next]) & 0x3F);
    }
    codes.push_back(code);
    i = next;
  }
  return codes;
}

TextMetrics::Extent TextMetrics::measure(const std::string &utf8, double size) {
  Extent extent;
  const std::vector<std::uint32_t> codes = decode(utf8);
  double pen = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
  bool inked = false;
  for (std::uint32_t code : codes) {
    const GlyphMetrics &glyph = glyphOf(code);
    // Glyphs without ink, such as a space, move the pen but leave the ink bounds alone.
    if (glyph.xMax > glyph.xMin) {
      left = inked ? std::min(left, pen + glyph.xMin) : pen + glyph.xMin;
      right = std::max(right, pen + glyph.xMax);
      top = inked ? std::max(top, static_cast<double>(glyph.yMax)) : glyph.yMax;
      bottom = inked ? std::min(bottom, static_cast<double>(glyph.yMin)) : glyph.yMin;
      inked = true;
    }
    pen += glyph.advance;
  }
  const double unit = size / kUnitsPerEm;
  extent.width = pen * unit;
  // The box always spans from the start to the full advance, and ascent and descent never go below
  // zero.
  extent.left = std::min(0.0, left) * unit;
  extent.right = std::max(pen, right) * unit;
  extent.ascent = std::max(0.0, top) * unit;
  extent.descent = std::max(0.0, -bottom) * unit;
  return extent;
}

std::string TextMetrics::shorten(const std::string &text, double size, double width) {
  const double ellipsis = getWidth(kEllipsis, size);
  if (ellipsis > width) return std::string();
  std::size_t end = 0;
  // The ellipsis is paid for first. If it takes 10 and each character 6, a width of 25 allows two
  // characters (22), as a third would make 28.
  double used = ellipsis;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    used += getWidth(text.substr(i, next - i), size);
    if (used > width) break;
    end = next;
    i = next;
  }
  return text.substr(0, end) + kEllipsis;
}
