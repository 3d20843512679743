/*
 * Turns the layer's faces into GDI fonts and measures text with them. Font looks a face up in the
 * map and calls Create only on a miss; Extent selects that font into a private memory DC, so
 * measuring needs no window. The map owns the fonts, and callers must neither delete a handle nor
 * use it after this object is gone.
 */
#include "win32/Win32Fonts.h"

#include "win32/SystemError.h"
#include "win32/Utf16.h"

namespace win32 {

Win32Fonts::Win32Fonts() : measuring_(CreateCompatibleDC(nullptr)) {
  if (!measuring_) ThrowLastError("Cannot measure text");
}

Win32Fonts::~Win32Fonts() {
  // The DC goes first: the font measured last is still selected into it, and GDI fonts must not be
  // deleted while selected.
  DeleteDC(measuring_);
  for (auto& [face, font] : fonts_) DeleteObject(font);
}

HFONT Win32Fonts::Font(const vcl::FontFace& face) {
  auto found = fonts_.find(face);
  // Create runs before the insertion, so when it throws the map gains no entry and a later call
  // tries again.
  if (found == fonts_.end()) found = fonts_.emplace(face, Create(face)).first;
  return found->second;
}

HFONT Win32Fonts::Create(const vcl::FontFace& face) {
  LOGFONTW description{};
  // Negative: the character height, not the cell's, as the face's pixel height is.
  description.lfHeight = -face.PixelHeight;
  description.lfWeight = face.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  description.lfItalic = face.Style.Contains(fsItalic);
  description.lfUnderline = face.Style.Contains(fsUnderline);
  description.lfStrikeOut = face.Style.Contains(fsStrikeOut);
  description.lfCharSet = face.Charset;
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // A name longer than the system keeps could never match one.
  const std::wstring name = Utf16(face.Name).substr(0, LF_FACESIZE - 1);
  // copy writes no terminator; the zeroed structure supplies it, as at most LF_FACESIZE - 1
  // characters are written.
  name.copy(description.lfFaceName, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&description);
  if (!font) ThrowLastError("Cannot create the font " + face.Name);
  return font;
}

TSize Win32Fonts::Extent(const vcl::FontFace& face, std::wstring_view text) {
  SelectObject(measuring_, Font(face));
  SIZE size{};
  if (!GetTextExtentPoint32W(measuring_, text.data(), static_cast<int>(text.size()), &size)) {
    ThrowLastError("Cannot measure text");
  }
  return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

}  // namespace win32
