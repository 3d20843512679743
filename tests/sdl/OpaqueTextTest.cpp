/*
 * Checks that text drawn with a known background colour gives the same pixels as text blended onto
 * that background. Each case is painted twice on separate surfaces, with the same font, clip and
 * fill, and only the placement's background differs. The two surfaces are then compared pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "sdl/SdlCanvas.h"
#include "vcl/DeviceCanvas.h"
#include "sdl/SdlFonts.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kWidth = 90;
constexpr int kHeight = 60;
constexpr TRect kWhole{0, 0, kWidth, kHeight};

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

// A surface filled with the background, then the text drawn on it by the canvas, opaque or not.
SurfacePtr Painted(sdl::SdlFonts& renderer, const OpaqueTextCase& test, bool opaque) {
  // All formats used here have 32 bits per pixel, which lets the test read each pixel as one
  // Uint32. The pointer frees the surface with SDL_FreeSurface.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, test.pixelFormat), SDL_FreeSurface);
  TFont font;
  font.Name = "Arial Narrow";
  font.Size = 26;
  font.Style = TFontStyles() << fsBold;
  font.Charset = GREEK_CHARSET;
  font.Color = test.color;
  sdl::SdlCanvas surfaceCanvas(surface.get(), renderer);
  vcl::DeviceCanvas canvas(surfaceCanvas, vcl::DeviceScale());
  canvas.SetOrigin({0, 0});
  canvas.SetClipRect(test.clip);
  canvas.FillRect(kWhole, test.background);
  // A background in the placement asks for opaque text; nullopt asks for blending onto what is
  // already there.
  const TTextPlacement placement{THorizontalPlacement::Center, TVerticalPlacement::Center, true,
                                 opaque ? std::optional<TColor>(test.background) : std::nullopt};
  canvas.TextRect(kWhole, test.text, font, placement);
  return surface;
}

class OpaqueTextTest : public ::testing::TestWithParam<OpaqueTextCase> {};

// Opaque text is drawn by copying the letters composed on the background once: it must leave exactly
// the pixels that blending the letters onto that background leaves.
TEST_P(OpaqueTextTest, LeavesThePixelsOfTheLettersBlendedOntoTheBackground) {
  // One renderer serves both paintings, so the letters come from the same fonts.
  sdl::SdlFonts renderer;
  const SurfacePtr blended = Painted(renderer, GetParam(), false);
  const SurfacePtr opaque = Painted(renderer, GetParam(), true);
  ASSERT_TRUE(blended && opaque);
  int differing = 0, notBackground = 0;
  const Uint32 background = static_cast<const Uint32*>(blended->pixels)[0];
  for (int y = 0; y < kHeight; y++) {
    // The pitch is a row's length in bytes and may exceed 90 * 4 = 360, so the row is found by
    // byte offset before the cast.
    const auto* expected = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(blended->pixels) + y * blended->pitch);
    const auto* actual = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(opaque->pixels) + y * opaque->pitch);
    for (int x = 0; x < kWidth; x++) {
      // Each comparison adds 0 or 1, so the sums count pixels.
      differing += expected[x] != actual[x];
      notBackground += expected[x] != background;
    }
  }
  EXPECT_EQ(differing, 0);
  // Red on red leaves no letter to see, so that case checks only that the two paintings agree.
  if (GetParam().color != GetParam().background) {
    EXPECT_GT(notBackground, 50);  // the letters were drawn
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

}  // namespace
