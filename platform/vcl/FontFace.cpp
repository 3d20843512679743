#include "vcl/FontFace.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

int FontPixelHeight(const TFont& font, int pixelsPerInch) {
  // A positive Height (a cell height) is taken as the character height, as the points are.
  const int points = std::abs(static_cast<int>(font.Size));
  return std::max(1, MulDiv(points, pixelsPerInch, 72));
}

FontFace FontFace::Of(const TFont& font, int pixelsPerInch) {
  return {font.Name, FontPixelHeight(font, pixelsPerInch), font.Style, font.Charset};
}

}  // namespace vcl
