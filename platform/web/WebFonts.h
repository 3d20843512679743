#pragma once
// A face as the page's canvas names it: a CSS font shorthand for the faces the page serves.

#include <string>

#include "vcl/FontFace.h"

namespace web {

// The family the page serves for a font name, as fontconfig resolves it on Linux: "Arial" and "Arial
// Narrow" to their metric twins, anything else to the page's sans font.
std::string FamilyFor(const std::string& name);

// The shorthand for a face, at its pixel height: e.g. `bold 35px "Liberation Sans", sans-serif`.
std::string CssFont(const vcl::FontFace& face);

}  // namespace web
