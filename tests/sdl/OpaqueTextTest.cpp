#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "sdl/SdlFonts.h"
#include "sdl/SdlSurface.h"
#include "vcl/DeviceCanvas.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kWidth = 90;
constexpr int kHeight = 60;
constexpr TRect kWhole{0, 0, kWidth, kHeight};
// What lies under an opaque text's box: a colour that no case draws, nor any blend of theirs.
constexpr TColor kUnderneath = static_cast<TColor>(0x00FF00);

struct OpaqueTextCase {
  const char* name;
  const char* text;
  TColor color;
  TColor background;
  // Limits the fill as well as the text, since it is set before both.
  TRect clip;
  Uint32 pixelFormat;
};

void PrintTo(const OpaqueTextCase& test, std::ostream* out) { *out << test.name; }

// The text drawn by the canvas, opaque on a surface of the colour underneath, or else plain on one filled
// with the background.
SurfacePtr Painted(sdl::SdlFonts& renderer, const OpaqueTextCase& test, bool opaque) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, test.pixelFormat), SDL_FreeSurface);
  TFont font;
  font.Name = "Arial Narrow";
  font.Size = 26;
  font.Style = TFontStyles() << fsBold;
  font.Charset = GREEK_CHARSET;
  font.Color = test.color;
  sdl::SdlSurface surfaceCanvas(surface.get(), renderer);
  vcl::DeviceCanvas canvas(surfaceCanvas, vcl::DeviceScale());
  canvas.SetOrigin({0, 0});
  canvas.SetClipRect(kWhole);
  canvas.FillRect(kWhole, opaque ? kUnderneath : test.background);
  canvas.SetClipRect(test.clip);
  const TTextPlacement placement{THorizontalPlacement::Center, TVerticalPlacement::Center, true,
                                 opaque ? std::optional<TColor>(test.background) : std::nullopt};
  canvas.TextRect(kWhole, test.text, font, placement);
  return surface;
}

Uint32 PixelAt(const SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

class OpaqueTextTest : public ::testing::TestWithParam<OpaqueTextCase> {};

// The layer fills an opaque text's box in the background, then SDL blends the letters onto it. Inside
// the box that leaves exactly the pixels of the letters blended onto the background; outside it nothing
// is touched; the box is one rectangle, and every letter lies in it.
TEST_P(OpaqueTextTest, LeavesTheLettersBlendedOntoTheBackgroundInOneBoxThatHoldsThemAll) {
  sdl::SdlFonts renderer;
  const SurfacePtr blended = Painted(renderer, GetParam(), false);
  const SurfacePtr opaque = Painted(renderer, GetParam(), true);
  ASSERT_TRUE(blended && opaque);
  const Uint32 background = PixelAt(blended.get(), 0, 0);
  const Uint32 underneath = PixelAt(opaque.get(), 0, 0);
  ASSERT_NE(background, underneath);
  int differing = 0, ink = 0, inkOutsideTheBox = 0, boxPixels = 0;
  TRect box{kWidth, kHeight, 0, 0};
  for (int y = 0; y < kHeight; y++) {
    for (int x = 0; x < kWidth; x++) {
      const Uint32 expected = PixelAt(blended.get(), x, y), actual = PixelAt(opaque.get(), x, y);
      const bool inBox = actual != underneath;
      differing += inBox && actual != expected;
      ink += expected != background;
      inkOutsideTheBox += !inBox && expected != background;
      if (inBox) {
        ++boxPixels;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(inkOutsideTheBox, 0);
  EXPECT_GT(boxPixels, 0);
  EXPECT_EQ(boxPixels, box.Width() * box.Height()) << "the box is not one rectangle";
  if (GetParam().color != GetParam().background) {
    EXPECT_GT(ink, 50);  // the letters were drawn
  }
}

// The cases vary what could make the two ways differ: a word too wide for the surface, equal
// colours, a clip that cuts through the letters, and a format whose alpha byte is compared along
// with the colour.
INSTANTIATE_TEST_SUITE_P(
    Texts, OpaqueTextTest,
    ::testing::Values(
        OpaqueTextCase{"MonthNumeral", "VIII", clWhite, clBlue, kWhole, SDL_PIXELFORMAT_RGB888},
        OpaqueTextCase{"DayNameShrunk", "Παρασκευή", clBlue, clWhite, kWhole, SDL_PIXELFORMAT_RGB888},
        OpaqueTextCase{"RedOnRed", "XII", clRed, clRed, kWhole, SDL_PIXELFORMAT_RGB888},
        OpaqueTextCase{"ClippedWithinTheText", "VIII", clWhite, clBlue, {30, 20, 60, 40}, SDL_PIXELFORMAT_RGB888},
        OpaqueTextCase{"SurfaceWithAlpha", "Σ", clBlue, clWhite, kWhole, SDL_PIXELFORMAT_ARGB8888}),
    [](const ::testing::TestParamInfo<OpaqueTextCase>& info) { return std::string(info.param.name); });

// The box the layer fills is the text's extent as SDL measures it, which is the picture SDL draws of the
// letters: neither overhangs the other, in any of the board's faces.
TEST(OpaqueTextBoxTest, IsThePictureOfTheLetters) {
  struct Case {
    const char* name;
    int pixelHeight;
    TFontStyles style;
    const char* text;
  };
  const Case cases[] = {
      {"Arial Narrow", 35, TFontStyles() << fsBold, "VIII"},
      {"Arial Narrow", 52, TFontStyles() << fsBold, "XII"},
      {"Arial Narrow", 21, TFontStyles() << fsBold, "Παρασκευή"},
      {"Arial Narrow", 21, TFontStyles() << fsBold, "T"},
      {"Arial", 19, TFontStyles() << fsBold, "Ημέρες της εβδομάδας"},
      {"MS Sans Serif", 11, TFontStyles(), "Σ"},
  };
  sdl::SdlFonts renderer;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.pixelHeight) + " px: " + c.text);
    const vcl::FontFace face{c.name, c.pixelHeight, c.style, GREEK_CHARSET};
    const SDL_Surface* picture = renderer.Render(face, c.text, clBlack);
    ASSERT_NE(picture, nullptr);
    const TSize extent = renderer.Extent(face, c.text);
    EXPECT_EQ(extent.cx, picture->w);
    EXPECT_EQ(extent.cy, picture->h);
  }
}

}  // namespace
