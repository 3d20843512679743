#include "vcl/FontFace.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

int FontPixelHeight(const TFont& font, int pixelsPerInch) {
  // Scaled from what the font was given, so that it is rounded once: a height through the points it
  // rounds to would draw a pixel off (-14 is 10.5 points, 11 once rounded, and 15 pixels at 96). A
  // positive Height (a cell height) is taken as the character height, as the points are.
  const int pixels = font.GivenInPoints() ? MulDiv(std::abs(static_cast<int>(font.Size)), pixelsPerInch, 72)
                                          : MulDiv(std::abs(static_cast<int>(font.Height)), pixelsPerInch,
                                                   TFont::PixelsPerInch);
  return std::max(1, pixels);
}

FontFace FontFace::Of(const TFont& font, int pixelsPerInch) {
  return {font.Name, FontPixelHeight(font, pixelsPerInch), font.Style, font.Charset};
}

}  // namespace vcl
