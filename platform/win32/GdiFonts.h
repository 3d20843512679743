#pragma once
// The system's fonts for the layer's TFont: created by name, height, style and charset, the height at
// the monitor's DPI so that text is drawn at its size rather than stretched; each created once and kept.
// Where the name is not installed, the system's font mapper picks the nearest font of that charset.

#include <map>
#include <string>
#include <tuple>

#include "vcl/DeviceScale.h"
#include "win32/WindowsApi.h"

namespace win32 {

class GdiFonts {
 public:
  GdiFonts();
  ~GdiFonts();
  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;

  HFONT FontFor(const TFont& font, const vcl::DeviceScale& scale);
  // The font, at its height or as much smaller as it takes, in which `text` is no wider than `width`;
  // found once for each text and width.
  HFONT FittingFont(const TFont& font, const std::wstring& text, int width, const vcl::DeviceScale& scale);
  // The text's advance width and the font's line height, in device pixels.
  TSize Extent(HFONT font, const std::wstring& text);

 private:
  // Face name, height (negative: the character height, as LOGFONT has it), weight, italic, underline,
  // strike-out, charset.
  using Key = std::tuple<std::wstring, int, int, bool, bool, bool, BYTE>;
  static Key KeyOf(const TFont& font, int height);
  HFONT Cached(const Key& key);
  HFONT Create(const Key& key);

  HDC measuring_;
  std::map<Key, HFONT> fonts_;
  std::map<std::tuple<HFONT, std::wstring, int>, HFONT> fitting_;
};

}  // namespace win32
