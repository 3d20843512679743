/*
 * Gives a face's CSS font string and its line's ascent and descent, both from one table row, so
 * the family drawn and the metrics used agree.
 */
#include "web/WebFonts.h"

#include <cmath>

namespace web {

namespace {

// The horizontal header of each font the page serves (resources/web/kordevan.css), in font units.
struct FontLine {
  const char* family;
  int unitsPerEm;
  int ascender;
  // Kept positive, so that ascent plus descent is the line height.
  int descender;
};

constexpr FontLine kLiberationSans{"Liberation Sans", 2048, 1854, 434};
constexpr FontLine kLiberationSansNarrow{"Liberation Sans Narrow", 2048, 1916, 434};
constexpr FontLine kDejaVuSans{"DejaVu Sans", 2048, 1901, 483};

const FontLine& LineOf(const std::string& name) {
  if (name == "Arial") return kLiberationSans;
  if (name == "Arial Narrow") return kLiberationSansNarrow;
  // The match is exact: "arial" in lower case ends here too.
  return kDejaVuSans;
}

int InPixels(int fontUnits, const FontLine& font, int pixelHeight) {
  // Rounds to the nearest pixel: Arial's ascent at 35 pixels is 1854 * 35 / 2048 = 31.68, so 32.
  return static_cast<int>(std::floor(static_cast<double>(fontUnits) * pixelHeight / font.unitsPerEm + 0.5));
}

}  // namespace

std::string FamilyFor(const std::string& name) { return LineOf(name).family; }

std::string CssFont(const vcl::FontFace& face) {
  std::string css;
  if (face.Style.Contains(fsItalic)) css += "italic ";
  if (face.Style.Contains(fsBold)) css += "bold ";
  // CSS takes style and weight only before the size, and the family last.
  return css + std::to_string(face.PixelHeight) + "px \"" + FamilyFor(face.Name) + "\", sans-serif";
}

LineMetrics LineMetricsOf(const vcl::FontFace& face) {
  const FontLine& font = LineOf(face.Name);
  return {InPixels(font.ascender, font, face.PixelHeight), InPixels(font.descender, font, face.PixelHeight)};
}

}  // namespace web
