#include "web/CssFont.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace web {

std::string FamilyFor(const std::string& name) {
  if (name == "Arial") return "Liberation Sans";
  if (name == "Arial Narrow") return "Liberation Sans Narrow";
  return "DejaVu Sans";
}

std::string CssFont(const TFont& font, int pixelsPerInch) {
  // The size is in points, as the desktop builds open fonts; a pixel is 1/96 inch at the design scale.
  const int points = std::max(1, std::abs(static_cast<int>(font.Size)));
  char size[32];
  std::snprintf(size, sizeof size, "%gpx", points * pixelsPerInch / 72.0);
  std::string css;
  if (font.Style().Contains(fsItalic)) css += "italic ";
  if (font.Style().Contains(fsBold)) css += "bold ";
  return css + size + " \"" + FamilyFor(font.Name) + "\", sans-serif";
}

}  // namespace web
