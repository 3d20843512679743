// The Windows backend's surface under the layer's canvas: the fonts it opens at a caption's whole pixel height at
// each DPI, and a text's background box, which the layer fills on it.

#include <string>

// The layer's headers come before anything that may bring in windows.h (see win32/WindowsApi.h).
#include "vcl/DeviceCanvas.h"
#include "win32/Win32Fonts.h"
#include "win32/Win32Surface.h"

#include <gtest/gtest.h>

namespace {

// A bitmap in memory to paint on, white to begin with.
class Picture {
 public:
  Picture() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, Width, Height);
    ReleaseDC(nullptr, screen);
    original_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, Width, Height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Picture() {
    SelectObject(dc_, original_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  static constexpr int Width = 400;
  static constexpr int Height = 200;
  HDC Dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ original_;
};

// Arial at a size in points.
struct Caption : TFont {
  explicit Caption(int points) {
    Name = "Arial";
    Size = points;
  }
};

// The heights of the board's fonts (26 pt captions, 16 pt day names, 14 pt heading) at the DPIs of the
// usual scale settings, as the framework rounds them: the negative height is the character height.
TEST(Win32SurfaceTest, OpensAFontAtTheWholePixelHeightOfItsSizeAtTheDpi) {
  struct Case {
    int points;
    int dpi;
    LONG height;
  };
  const Case cases[] = {
      {26, 96, -35}, {26, 120, -43}, {26, 144, -52}, {26, 192, -69},  //
      {16, 96, -21}, {16, 120, -27}, {16, 144, -32}, {16, 192, -43},  //
      {14, 96, -19}, {14, 120, -23}, {14, 144, -28}, {14, 192, -37},
  };
  win32::Win32Fonts fonts;
  const Picture picture;
  win32::Win32Surface surface(picture.Dc(), fonts);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " pt at " + std::to_string(c.dpi) + " DPI");
    vcl::DeviceCanvas canvas(surface, vcl::DeviceScale(c.dpi));
    canvas.SetClipRect({0, 0, 200, 100});
    canvas.TextRect({0, 0, 200, 100}, "XII", Caption(c.points), {});

    LOGFONTW selected{};
    ASSERT_TRUE(GetObjectW(GetCurrentObject(picture.Dc(), OBJ_FONT), sizeof selected, &selected));
    EXPECT_EQ(selected.lfHeight, c.height);
    EXPECT_STREQ(selected.lfFaceName, L"Arial");
  }
}

// With a background the text's box, its extent from where it starts as the system measures it, is filled
// behind the letters, as far as the clip lets it; without one only the letters are drawn.
TEST(Win32SurfaceTest, FillsTheTextsBoxWithItsBackgroundWithinTheClip) {
  win32::Win32Fonts fonts;
  const vcl::FontFace face = vcl::FontFace::Of(Caption(26), 96);
  const TSize extent = fonts.Extent(face, L"XII");
  const TPoint at{20, 30};
  const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
  struct Case {
    const char* what;
    std::optional<TColor> background;
    TRect clip;
    COLORREF corner;
    COLORREF farCorner;
  };
  const Case cases[] = {
      {"with a background", clRed, {0, 0, Picture::Width, Picture::Height}, red, red},
      {"clipped", clRed, {0, 0, at.X + extent.cx / 2, Picture::Height}, red, white},
      {"without one", std::nullopt, {0, 0, Picture::Width, Picture::Height}, white, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture;
    win32::Win32Surface surface(picture.Dc(), fonts);
    vcl::DeviceCanvas canvas(surface, vcl::DeviceScale());
    canvas.SetClipRect(c.clip);
    canvas.TextRect({at.X, at.Y, Picture::Width, Picture::Height}, "XII", Caption(26),
                    {THorizontalPlacement::Left, TVerticalPlacement::Top, false, c.background});
    // The box's corners lie in the line's leading and past the last letter: no ink there.
    EXPECT_EQ(picture.At(at.X, at.Y), c.corner);
    EXPECT_EQ(picture.At(at.X + extent.cx - 1, at.Y + extent.cy - 1), c.farCorner);
    // Nothing outside the box.
    EXPECT_EQ(picture.At(at.X - 1, at.Y), white);
    EXPECT_EQ(picture.At(at.X, at.Y - 1), white);
    EXPECT_EQ(picture.At(at.X + extent.cx, at.Y + extent.cy - 1), white);
    EXPECT_EQ(picture.At(at.X + extent.cx - 1, at.Y + extent.cy), white);
  }
}

}  // namespace
