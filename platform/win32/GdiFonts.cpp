/*
 * Maps a font description to a GDI handle through two caches. A request becomes a Key, and Cached
 * finds its handle in fonts_ or has Create make it. FittingFont searches smaller heights through
 * the same cache and remembers the outcome in fitting_. One memory device context serves all
 * measuring, and handles stay valid until the GdiFonts object is destroyed.
 */
#include "win32/GdiFonts.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/TextLayout.h"
#include "win32/SystemError.h"
#include "win32/Utf16.h"

namespace win32 {

GdiFonts::GdiFonts() : measuring_(CreateCompatibleDC(nullptr)) {
  if (!measuring_) ThrowLastError("Cannot measure text");
}

GdiFonts::~GdiFonts() {
  // The context goes first, because a font still selected into a context cannot be deleted.
  // fitting_ holds only handles that fonts_ also has, so deleting from fonts_ frees each once.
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

HFONT GdiFonts::FontFor(const TFont& font, const vcl::DeviceScale& scale) {
  return Cached(KeyOf(font, scale.ToDevice(font.Height)));
}

HFONT GdiFonts::Cached(const Key& key) {
  auto found = fonts_.find(key);
  // If Create throws, nothing is stored, and a later request tries again.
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
  // copy writes no terminator; the zeroed structure supplies it, as at most LF_FACESIZE - 1
  // characters are copied.
  face.copy(description.lfFaceName, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&description);
  if (!font) ThrowLastError("Cannot create the font " + Utf8(face));
  return font;
}

HFONT GdiFonts::FittingFont(const TFont& font, const std::wstring& text, int width, const vcl::DeviceScale& scale) {
  Key key = KeyOf(font, scale.ToDevice(font.Height));
  const HFONT natural = Cached(key);
  // The natural font's handle stands for the whole key, scaled height included, so another style
  // or scale gets its own entry.
  const auto fittingKey = std::make_tuple(natural, text, width);
  if (auto found = fitting_.find(fittingKey); found != fitting_.end()) return found->second;

  // The text's width follows the font's height; a negative height asks for the character height.
  int& height = std::get<1>(key);
  const int sign = height < 0 ? -1 : 1;
  const int naturalMagnitude = std::abs(height);
  // The search works on positive sizes and the sign is put back for each try: from -35, candidate
  // 28 is measured as -28. Writing through `height` changes `key` itself, so every size tried also
  // stays in fonts_.
  const int magnitude = vcl::FittingSize(naturalMagnitude, width, [&](int candidate) {
    height = sign * candidate;
    return Extent(Cached(key), text).cx;
  });
  // The last size tried need not be the one chosen, so the key is set again before the lookup.
  height = sign * magnitude;
  const HFONT fitting = Cached(key);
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
