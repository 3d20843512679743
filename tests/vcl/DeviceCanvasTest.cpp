#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/DeviceCanvas.h"

namespace {

// A surface whose letters are square: a text is as wide as its letters times the face's height, and a
// line is as tall as the face. It writes down what it is asked to fill and draw.
class RecordingSurface : public vcl::Surface {
 public:
  struct Drawn {
    std::string text;
    int pixelHeight;
    TPoint at;
    TColor rgb;
    TRect clip;
    // How many fills came before the letters.
    std::size_t fillsBefore;
    // The colour the letters were told their box is filled with.
    std::optional<TColor> box;
  };

  explicit RecordingSurface(bool drawsTextBoxes = false) : drawsTextBoxes_(drawsTextBoxes) {}

  void FillRect(const TRect& area, TColor rgb) override { fills.push_back({area, rgb}); }
  TSize TextExtent(const vcl::FontFace& face, const std::string& text) override {
    return {static_cast<int>(text.size()) * face.PixelHeight, face.PixelHeight};
  }
  void DrawTextRun(const vcl::FontFace& face, const std::string& text, TPoint at, TColor rgb, const TRect& clip,
                   std::optional<TColor> box) override {
    drawn.push_back({text, face.PixelHeight, at, rgb, clip, fills.size(), box});
  }
  bool DrawsTextBoxes() const override { return drawsTextBoxes_; }

  std::vector<std::pair<TRect, TColor>> fills;
  std::vector<Drawn> drawn;

 private:
  bool drawsTextBoxes_;
};

// A 26-point font in a system colour.
struct CaptionFont : TFont {
  CaptionFont() {
    Size = 26;
    Color = clBtnShadow;
  }
};

TEST(DeviceCanvasTest, FillsInDevicePixelsAtTheScaleClippedAndInPlainColours) {
  RecordingSurface surface;
  vcl::DeviceCanvas canvas(surface, vcl::DeviceScale(144));
  canvas.SetOrigin({10, 20});
  // The clip is not moved by the origin. The fill becomes {10, 20, 50, 60} once the origin is
  // added, is cut to {10, 20, 30, 30}, and times 1.5 gives {15, 30, 45, 45}.
  canvas.SetClipRect({10, 20, 30, 30});
  canvas.FillRect({0, 0, 40, 40}, clBtnFace);
  canvas.FillRect({30, 30, 40, 40}, clWhite);  // wholly outside the clip: nothing

  ASSERT_EQ(surface.fills.size(), 1u);
  EXPECT_EQ(surface.fills[0].first, (TRect{15, 30, 45, 45}));
  EXPECT_EQ(surface.fills[0].second, RGB(0xF0, 0xF0, 0xF0));
}

TEST(DeviceCanvasTest, TextIsDrawnAtItsPixelHeightAtTheScaleAndPlacedInDevicePixels) {
  RecordingSurface surface;
  vcl::DeviceCanvas canvas(surface, vcl::DeviceScale(144));
  canvas.SetOrigin({0, 0});
  canvas.SetClipRect({0, 0, 100, 100});
  canvas.TextRect({0, 0, 100, 60}, "I", CaptionFont(),
                  {THorizontalPlacement::Center, TVerticalPlacement::Center, false, clBlue});

  ASSERT_EQ(surface.drawn.size(), 1u);
  const auto& drawn = surface.drawn[0];
  EXPECT_EQ(drawn.pixelHeight, 52);
  EXPECT_EQ(drawn.at, (TPoint{(150 - 52) / 2, (90 - 52) / 2}));
  EXPECT_EQ(drawn.rgb, RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(drawn.clip, (TRect{0, 0, 150, 90}));
}

// The box of a text with a background is its extent from where it starts, filled once in the plain
// colour before the letters, as far as the clip lets it, and the letters are told that colour; without a
// background nothing is filled.
TEST(DeviceCanvasTest, TheBoxOfATextWithABackgroundIsFilledBeforeItsLettersWithinTheClip) {
  struct Case {
    const char* what;
    std::optional<TColor> background;
    TRect clip;
    std::vector<std::pair<TRect, TColor>> fills;
    std::optional<TColor> box;
  };
  // "II" at 35 px, centred in 100 x 60: its box is 70 x 35 at 15, 12.
  const Case cases[] = {
      {"whole", clBtnHighlight, {0, 0, 100, 60}, {{{15, 12, 85, 47}, clWhite}}, clWhite},
      {"clipped", clBlue, {0, 0, 50, 20}, {{{15, 12, 50, 20}, clBlue}}, clBlue},
      {"clipped away from the box", clBlue, {0, 0, 10, 10}, {}, clBlue},
      {"no background", std::nullopt, {0, 0, 100, 60}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface surface;
    vcl::DeviceCanvas canvas(surface, vcl::DeviceScale());
    canvas.SetOrigin({0, 0});
    canvas.SetClipRect(c.clip);
    canvas.TextRect({0, 0, 100, 60}, "II", CaptionFont(),
                    {THorizontalPlacement::Center, TVerticalPlacement::Center, false, c.background});

    EXPECT_EQ(surface.fills, c.fills);
    ASSERT_EQ(surface.drawn.size(), 1u);
    EXPECT_EQ(surface.drawn[0].at, (TPoint{15, 12}));
    EXPECT_EQ(surface.drawn[0].fillsBefore, c.fills.size());
    EXPECT_EQ(surface.drawn[0].box, c.box);
  }
}

// A text that fills its rectangle paints every pixel of it that the clip lets through exactly once, in
// its background: the rest of the rectangle by fills, its box by a fill before the letters or, on a
// surface that draws text boxes itself, by the letters alone.
TEST(DeviceCanvasTest, ATextThatFillsItsRectanglePaintsEachOfItsVisiblePixelsOnce) {
  struct Case {
    const char* what;
    const char* text;
    TRect clip;
    bool surfaceDrawsTextBoxes;
  };
  // "II" at 35 px, centred in 100 x 60: its box is 70 x 35 at 15, 12.
  const Case cases[] = {
      {"whole", "II", {0, 0, 100, 60}, false},
      {"whole, on a surface that draws text boxes", "II", {0, 0, 100, 60}, true},
      {"clipped across the box", "II", {20, 0, 50, 30}, true},
      {"clipped within the box", "II", {20, 20, 40, 40}, false},
      {"clipped clear of the box", "II", {0, 0, 10, 10}, true},
      {"as wide as the rectangle", "IIIIII", {0, 0, 100, 60}, true},
      {"empty", "", {5, 5, 100, 60}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSurface surface(c.surfaceDrawsTextBoxes);
    vcl::DeviceCanvas canvas(surface, vcl::DeviceScale());
    canvas.SetOrigin({0, 0});
    canvas.SetClipRect(c.clip);
    canvas.TextRect({0, 0, 100, 60}, c.text, CaptionFont(),
                    {THorizontalPlacement::Center, TVerticalPlacement::Center, true, clBlue, true});

    int painted[60][100] = {};
    for (const auto& [area, rgb] : surface.fills) {
      EXPECT_EQ(rgb, RGB(0, 0, 0xFF));
      for (int y = area.Top; y < area.Bottom; y++) {
        for (int x = area.Left; x < area.Right; x++) painted[y][x]++;
      }
    }
    if (c.surfaceDrawsTextBoxes && !surface.drawn.empty()) {
      const auto& drawn = surface.drawn[0];
      const TSize extent = surface.TextExtent(vcl::FontFace::Of(CaptionFont(), 96).AtHeight(drawn.pixelHeight),
                                              drawn.text);
      const TRect box = Bounds(drawn.at.X, drawn.at.Y, extent.cx, extent.cy).Intersection(drawn.clip);
      for (int y = box.Top; y < box.Bottom; y++) {
        for (int x = box.Left; x < box.Right; x++) painted[y][x]++;
      }
    }
    int wrong = 0;
    for (int y = 0; y < 60; y++) {
      for (int x = 0; x < 100; x++) wrong += painted[y][x] != (c.clip.Contains({x, y}) ? 1 : 0);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(surface.drawn.size(), *c.text ? 1u : 0u);
  }
}

TEST(DeviceCanvasTest, ShrinkingTextTakesTheLargestHeightThatFitsAndOtherTextIsClippedToItsRectangle) {
  RecordingSurface surface;
  vcl::DeviceCanvas canvas(surface, vcl::DeviceScale());
  canvas.SetOrigin({5, 0});
  canvas.SetClipRect({0, 0, 200, 200});
  const TTextPlacement shrinking{THorizontalPlacement::Left, TVerticalPlacement::Top, true, std::nullopt};
  // The fitted height is 35 * 100 / 140 = 25, at which four letters are exactly 100 wide.
  canvas.TextRect({0, 0, 100, 50}, "XXXX", CaptionFont(), shrinking);  // 140 wide at 35 px: 25 px fits
  canvas.TextRect({0, 0, 100, 50}, "XX", CaptionFont(), shrinking);    // 70 wide: keeps its height
  canvas.TextRect({0, 0, 100, 50}, "XXXX", CaptionFont(), {});

  ASSERT_EQ(surface.drawn.size(), 3u);
  EXPECT_EQ(surface.drawn[0].pixelHeight, 25);
  EXPECT_EQ(surface.drawn[1].pixelHeight, 35);
  EXPECT_EQ(surface.drawn[2].pixelHeight, 35);
  // Without shrinking the text keeps its 140 pixels, so the clip, the rectangle moved 5 right by
  // the origin, is what cuts it off.
  EXPECT_EQ(surface.drawn[2].clip, (TRect{5, 0, 105, 50}));
  EXPECT_EQ(surface.drawn[2].at, (TPoint{5, 0}));
}

TEST(DeviceCanvasTest, NothingIsAskedOfTheSurfaceForEmptyOrClippedAwayText) {
  RecordingSurface surface;
  vcl::DeviceCanvas canvas(surface, vcl::DeviceScale());
  canvas.SetOrigin({0, 0});
  canvas.SetClipRect({0, 0, 10, 10});
  canvas.TextRect({0, 0, 100, 50}, "", CaptionFont(), {});
  // The rectangle starts at 20, beyond the clip's edge at 10, so the two share no pixel.
  canvas.TextRect({20, 20, 100, 50}, "I", CaptionFont(), {});
  EXPECT_TRUE(surface.drawn.empty());
}

}  // namespace
