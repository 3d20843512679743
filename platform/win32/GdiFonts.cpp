#include "win32/GdiFonts.h"

#include <algorithm>
#include <cstdlib>

#include "win32/SystemError.h"
#include "win32/Utf16.h"

namespace win32 {

GdiFonts::GdiFonts() : measuring_(CreateCompatibleDC(nullptr)) {
  if (!measuring_) ThrowLastError("Cannot measure text");
}

GdiFonts::~GdiFonts() {
  DeleteDC(measuring_);
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

GdiFonts::Key GdiFonts::KeyOf(const TFont& font, int height) {
  // A face name longer than the system keeps could never match one.
  std::wstring face = Utf16(font.Name()).substr(0, LF_FACESIZE - 1);
  const TFontStyles style = font.Style;
  return {std::move(face), height, style.Contains(fsBold) ? FW_BOLD : FW_NORMAL, style.Contains(fsItalic),
          style.Contains(fsUnderline), style.Contains(fsStrikeOut), font.Charset()};
}

HFONT GdiFonts::FontFor(const TFont& font, const DpiScale& scale) {
  return Cached(KeyOf(font, scale.ToDevice(font.Height)));
}

HFONT GdiFonts::Cached(const Key& key) {
  auto found = fonts_.find(key);
  if (found == fonts_.end()) found = fonts_.emplace(key, Create(key)).first;
  return found->second;
}

HFONT GdiFonts::Create(const Key& key) {
  const auto& [face, height, weight, italic, underline, strikeOut, charset] = key;
  LOGFONTW description{};
  description.lfHeight = height;
  description.lfWeight = weight;
  description.lfItalic = italic;
  description.lfUnderline = underline;
  description.lfStrikeOut = strikeOut;
  description.lfCharSet = charset;
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&description);
  if (!font) ThrowLastError("Cannot create the font " + Utf8(face));
  return font;
}

HFONT GdiFonts::FittingFont(const TFont& font, const std::wstring& text, int width, const DpiScale& scale) {
  Key key = KeyOf(font, scale.ToDevice(font.Height));
  const HFONT natural = Cached(key);
  const auto fittingKey = std::make_tuple(natural, text, width);
  if (auto found = fitting_.find(fittingKey); found != fitting_.end()) return found->second;

  HFONT fitting = natural;
  const int naturalWidth = Extent(natural, text).cx;
  if (naturalWidth > width && width > 0) {
    // Width grows with the height, so start at the proportional guess and step down until it fits.
    int& height = std::get<1>(key);
    const int sign = height < 0 ? -1 : 1;
    int magnitude = std::max(1, std::abs(height) * width / naturalWidth);
    height = sign * magnitude;
    fitting = Cached(key);
    while (magnitude > 1 && Extent(fitting, text).cx > width) {
      height = sign * --magnitude;
      fitting = Cached(key);
    }
  }
  fitting_.emplace(fittingKey, fitting);
  return fitting;
}

TSize GdiFonts::Extent(HFONT font, const std::wstring& text) {
  SelectObject(measuring_, font);
  SIZE size{};
  if (!GetTextExtentPoint32W(measuring_, text.c_str(), static_cast<int>(text.size()), &size)) {
    ThrowLastError("Cannot measure text");
  }
  return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
}

}  // namespace win32
