/*
 * Builds canvas font strings, matching names exactly, case included. Bold italic Arial at 20
 * pixels gives `italic bold 20px "Liberation Sans", sans-serif`.
 */
#include "web/WebFonts.h"

namespace web {

std::string FamilyFor(const std::string& name) {
  if (name == "Arial") return "Liberation Sans";
  if (name == "Arial Narrow") return "Liberation Sans Narrow";
  return "DejaVu Sans";
}

std::string CssFont(const vcl::FontFace& face) {
  std::string css;
  if (face.Style.Contains(fsItalic)) css += "italic ";
  if (face.Style.Contains(fsBold)) css += "bold ";
  return css + std::to_string(face.PixelHeight) + "px \"" + FamilyFor(face.Name) + "\", sans-serif";
}

}  // namespace web
