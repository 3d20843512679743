#pragma once
// The layer's drawing surface (vcl::Surface) on Windows, which its canvas paints on: GDI on a device
// context (a window's off-screen buffer), in device pixels, the text in the system's fonts.

#include "vcl/Surface.h"
#include "win32/Win32Fonts.h"
#include "win32/WindowsApi.h"

namespace win32 {

class Win32Surface final : public vcl::Surface {
 public:
  Win32Surface(HDC dc, Win32Fonts& fonts);

  void FillRect(const TRect& area, TColor rgb) override;
  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override;
  void DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb,
                   const TRect& clip,
                   std::optional<TColor> box) override;

 private:
  HDC dc_;
  Win32Fonts& fonts_;
};

}  // namespace win32
