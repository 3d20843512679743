#include <gtest/gtest.h>

#include "vcl/FontFace.h"

namespace {

// The board's three sizes at the resolutions desktops and browsers use: the framework's rounding of
// points * pixels per inch / 72, half away from zero.
struct HeightCase {
  int points;
  int pixelsPerInch;
  int pixelHeight;
};

class FontPixelHeightTest : public testing::TestWithParam<HeightCase> {};

TEST_P(FontPixelHeightTest, IsTheFrameworksRoundingOfPointsAtTheResolution) {
  TFont font;
  font.Size = GetParam().points;
  EXPECT_EQ(vcl::FontPixelHeight(font, GetParam().pixelsPerInch), GetParam().pixelHeight);
  EXPECT_EQ(vcl::FontFace::Of(font, GetParam().pixelsPerInch).PixelHeight, GetParam().pixelHeight);
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, FontPixelHeightTest,
                         testing::Values(HeightCase{26, 96, 35}, HeightCase{26, 120, 43}, HeightCase{26, 144, 52},
                                         HeightCase{26, 192, 69}, HeightCase{16, 96, 21}, HeightCase{16, 120, 27},
                                         HeightCase{16, 144, 32}, HeightCase{16, 192, 43}, HeightCase{14, 96, 19},
                                         HeightCase{14, 120, 23}, HeightCase{14, 144, 28}, HeightCase{14, 192, 37}));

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
