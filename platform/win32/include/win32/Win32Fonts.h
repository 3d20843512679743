#pragma once
// The system's fonts for the layer's faces: created by name, pixel height, style and charset, each once
// and kept. Where the name is not installed, the system's font mapper picks the nearest font of that
// charset.

#include <map>
#include <string_view>

#include "vcl/FontFace.h"
#include "win32/WindowsApi.h"

namespace win32 {

class Win32Fonts {
 public:
  Win32Fonts();
  ~Win32Fonts();
  Win32Fonts(const Win32Fonts&) = delete;
  Win32Fonts& operator=(const Win32Fonts&) = delete;

  // The font of a face, its character height the face's pixel height.
  HFONT Font(const vcl::FontFace& face);
  // A text's advance width and the face's line height, in pixels.
  TSize Extent(const vcl::FontFace& face, std::wstring_view text);

 private:
  static HFONT Create(const vcl::FontFace& face);

  HDC measuring_;
  std::map<vcl::FontFace, HFONT> fonts_;
};

}  // namespace win32
