/*
 * Checks the font's size and height against each other, its change event, copying between fonts,
 * and how colours are packed and resolved. Each test builds its own fonts and shares no state with
 * the others. Setting a size or a height alters what the other reads, and the change event fires
 * only when the font really becomes different.
 */
#include <gtest/gtest.h>

#include "vcl/Graphics.h"

namespace {

// 14 points give 14 * 96 / 72 = 18.67, so a height of -19; back, 19 * 72 / 96 = 14.25, so 14
// points.
TEST(FontTest, SizeAndHeightAreTwoViewsOfOneValue) {
  struct Case {
    int points;
    int height;
  };
  // At 96 pixels per inch, rounded half away from zero both ways.
  for (const Case c : {Case{8, -11}, Case{14, -19}, Case{16, -21}, Case{26, -35}, Case{1, -1}}) {
    TFont font;
    font.Size = c.points;
    EXPECT_EQ(font.Height, c.height) << c.points << " pt";
    EXPECT_EQ(font.Size, c.points) << c.points << " pt";

    TFont byHeight;
    byHeight.Height = c.height;
    EXPECT_EQ(byHeight.Size, c.points) << c.height << " px";
  }
}

TEST(FontTest, ReportsRealChangesOnly) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };

  font.Height = -35;
  font.Height = -35;
  font.Size = 26;  // the same height, but as a size: drawn a pixel smaller at 120 DPI
  font.Size = 26;
  font.Color = clWhite;
  font.Color = clWhite;
  font.Style = TFontStyles() << fsBold;
  font.Style = TFontStyles() << fsBold;

  // One each for the height, the size, the colour and the style; every repeated assignment adds
  // none.
  EXPECT_EQ(changes, 4);
}

TEST(FontTest, AssignCopiesEveryProperty) {
  TFont source;
  source.Name = "Arial Narrow";
  source.Size = 16;
  source.Color = clBlue;
  source.Style = TFontStyles() << fsBold;
  source.Charset = GREEK_CHARSET;

  TFont copy;
  copy.Assign(source);

  EXPECT_EQ(copy.Name, "Arial Narrow");
  EXPECT_EQ(copy.Height, -21);
  EXPECT_EQ(copy.Color, clBlue);
  EXPECT_TRUE(copy.Style().Contains(fsBold));
  EXPECT_EQ(copy.Charset, GREEK_CHARSET);
}

TEST(ColorTest, RedIsTheLowByteAndSystemColorsResolve) {
  EXPECT_EQ(RGB(255, 0, 0), clRed);
  EXPECT_EQ(RGB(0, 0, 255), clBlue);
  EXPECT_EQ(RGB(255, 255, 255), clWhite);
  EXPECT_EQ(GetBValue(clBlue), 255);
  EXPECT_EQ(GetRValue(clBlue), 0);
  EXPECT_EQ(ColorToRGB(clBlue), clBlue);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
  EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
}

}  // namespace
