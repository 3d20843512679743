#include <gtest/gtest.h>

#include <ostream>

#include "vcl/FontFace.h"

namespace {

// A font given by its Size is points * pixels per inch / 72, one given by its Height -Height * pixels per
// inch / 96, each rounded once, half away from zero, as the framework rounds them.
struct HeightCase {
  enum Given { Points, Pixels };
  Given given;
  int value;  // the Size, or the Height
  int pixelsPerInch;
  int pixelHeight;
};

void PrintTo(const HeightCase& c, std::ostream* out) {
  *out << (c.given == HeightCase::Points ? "Size " : "Height ") << c.value << " at " << c.pixelsPerInch << " ppi";
}

class FontPixelHeightTest : public testing::TestWithParam<HeightCase> {};

TEST_P(FontPixelHeightTest, IsTheFrameworksRoundingOfWhatTheFontWasGivenAtTheResolution) {
  const HeightCase& c = GetParam();
  TFont font;
  if (c.given == HeightCase::Points) {
    font.Height = -1;  // given last, the Size decides
    font.Size = c.value;
  } else {
    font.Size = 1;
    font.Height = c.value;
  }
  EXPECT_EQ(vcl::FontPixelHeight(font, c.pixelsPerInch), c.pixelHeight);
  EXPECT_EQ(vcl::FontFace::Of(font, c.pixelsPerInch).PixelHeight, c.pixelHeight);
}

// The board's three sizes at the resolutions desktops and browsers use.
INSTANTIATE_TEST_SUITE_P(BoardSizes, FontPixelHeightTest,
                         testing::Values(HeightCase{HeightCase::Points, 26, 96, 35},
                                         HeightCase{HeightCase::Points, 26, 120, 43},
                                         HeightCase{HeightCase::Points, 26, 144, 52},
                                         HeightCase{HeightCase::Points, 26, 192, 69},
                                         HeightCase{HeightCase::Points, 16, 96, 21},
                                         HeightCase{HeightCase::Points, 16, 120, 27},
                                         HeightCase{HeightCase::Points, 16, 144, 32},
                                         HeightCase{HeightCase::Points, 16, 192, 43},
                                         HeightCase{HeightCase::Points, 14, 96, 19},
                                         HeightCase{HeightCase::Points, 14, 120, 23},
                                         HeightCase{HeightCase::Points, 14, 144, 28},
                                         HeightCase{HeightCase::Points, 14, 192, 37}));

// Heights whose points round (-14 is 10.5 points, 11 once rounded, which would draw 15 pixels), the form
// design's -21, the default font's -11, and -35, which as a height scales to 53 at 144 where 26 points
// makes 52.
INSTANTIATE_TEST_SUITE_P(GivenHeights, FontPixelHeightTest,
                         testing::Values(HeightCase{HeightCase::Pixels, -14, 96, 14},
                                         HeightCase{HeightCase::Pixels, -18, 96, 18},
                                         HeightCase{HeightCase::Pixels, -22, 96, 22},
                                         HeightCase{HeightCase::Pixels, -26, 96, 26},
                                         HeightCase{HeightCase::Pixels, -21, 96, 21},
                                         HeightCase{HeightCase::Pixels, -21, 120, 26},
                                         HeightCase{HeightCase::Pixels, -21, 144, 32},
                                         HeightCase{HeightCase::Pixels, -21, 192, 42},
                                         HeightCase{HeightCase::Pixels, -11, 96, 11},
                                         HeightCase{HeightCase::Pixels, -35, 144, 53}));

// A control that follows its parent's font draws what the parent's draws at every resolution: 16 points
// and -21 are one height at 96 pixels per inch, not at 120.
TEST(FontFaceTest, ACopiedFontKeepsWhetherItWasGivenBySizeOrByHeight) {
  TFont bySize, byHeight, copy;
  bySize.Size = 16;
  byHeight.Height = -21;
  copy.Assign(bySize);
  EXPECT_EQ(vcl::FontPixelHeight(copy, 120), 27);
  copy.Assign(byHeight);
  EXPECT_EQ(vcl::FontPixelHeight(copy, 120), 26);
}

TEST(FontFaceTest, TakesTheFontsNameStyleAndCharsetAndNeverShrinksToNothing) {
  TFont font;
  font.Name = "Arial Narrow";
  font.Style = TFontStyles() << fsBold;
  font.Charset = GREEK_CHARSET;
  font.Height = 0;
  const vcl::FontFace face = vcl::FontFace::Of(font, 96);
  EXPECT_EQ(face.Name, "Arial Narrow");
  EXPECT_TRUE(face.Style.Contains(fsBold));
  EXPECT_EQ(face.Charset, GREEK_CHARSET);
  EXPECT_EQ(face.PixelHeight, 1);
  font.Height = 35;  // a positive (cell) height counts as the character height
  EXPECT_EQ(vcl::FontFace::Of(font, 96).PixelHeight, 35);
}

}  // namespace
