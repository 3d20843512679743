#pragma once
// A font as the page's canvas names it: a CSS font shorthand for the faces the page serves.

#include <string>

#include "vcl/Graphics.h"

namespace web {

// The family the page serves for a font name, as fontconfig resolves it on Linux: "Arial" and "Arial
// Narrow" to their metric twins, anything else to the page's sans font.
std::string FamilyFor(const std::string& name);

// The shorthand for a font at a resolution, e.g. `bold 28px "Liberation Sans", sans-serif`.
std::string CssFont(const TFont& font, int pixelsPerInch);

}  // namespace web
