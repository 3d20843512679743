/*
 * Checks how a TLabel sizes itself to its text, and when it leaves its size alone. Widths come
 * from the fonts the platform really renders, so the tests mostly compare labels with each other
 * or allow a margin instead of fixing pixel counts.
 */
#include <gtest/gtest.h>

#include "ApplicationFixture.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class LabelTest : public ApplicationTest {
 protected:
  LabelTest() : form(nullptr, TFormDesign{}) {
    label.Parent = &form;
    label.Font->Name = "Arial";
    label.Font->Size = 14;
    label.Font->Style = TFontStyles() << fsBold;
  }
  TForm form;
  // Declared after the form because its initialiser needs the form as owner. The form also frees
  // it.
  TLabel& label = *new TLabel(&form);
};

TEST_F(LabelTest, AutoSizeTakesTheRenderedExtentOfTheText) {
  label.Caption = "iiii";
  const int narrow = label.Width;
  label.Caption = "WWWW";
  const int wide = label.Width;
  label.Caption = "WWWWWWWW";

  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, 2 * narrow);  // measured from the glyphs, not counted in letters
  EXPECT_NEAR(label.Width, 2 * wide, 2);
  EXPECT_GE(label.Height, 19);  // at least the 14-point character height, with the line's leading
  EXPECT_LE(label.Height, 26);
}

TEST_F(LabelTest, AutoSizeOverridesWrittenSizeAndKeepsTheLeftEdge) {
  label.Left = 100;
  label.Caption = "Ημέρες της εβδομάδας";
  const int textWidth = label.Width;
  // With AutoSize on, written sizes do not last: the label goes back to the extent of its text.
  label.Width = 160;
  label.Height = 40;
  EXPECT_EQ(label.Width, textWidth);
  EXPECT_NE(label.Height, 40);

  label.Caption = "Μάιος";
  EXPECT_LT(label.Width, textWidth);
  EXPECT_EQ(label.Left, 100);
}

TEST_F(LabelTest, LargerFontGivesALargerLabel) {
  label.Caption = "Μάιος";
  const TRect small = label.BoundsRect();
  label.Font->Size = 28;
  // Doubling the points should about double the extent; asking for half as much again leaves room
  // for rounding.
  EXPECT_GT(label.Width, small.Width() * 3 / 2);
  EXPECT_GT(label.Height, small.Height() * 3 / 2);
}

TEST_F(LabelTest, EmptyOrOffTheFormItTakesNoRoomUntilItShowsText) {
  EXPECT_EQ(label.BoundsRect(), Bounds(0, 0, 0, 0));
  label.Caption = "Μάιος";
  const int width = label.Width;
  EXPECT_GT(width, 0);

  // This label lives on the stack though the form owns it. It is destroyed first and leaves the
  // form's list, so it is not freed twice.
  TLabel loose(&form);
  loose.Caption = "Μάιος";
  EXPECT_EQ(loose.Width, 0);
  loose.Font->Assign(*label.Font);
  loose.Parent = &form;  // measured as it arrives
  EXPECT_EQ(loose.Width, width);
}

TEST_F(LabelTest, WithoutAutoSizeTheWrittenSizeStays) {
  // This has to come before the sizes are written, or they would be replaced by the text's extent.
  label.AutoSize = false;
  label.Width = 160;
  label.Height = 40;
  label.Caption = "Ημέρες της εβδομάδας";
  EXPECT_EQ(label.Width, 160);
  EXPECT_EQ(label.Height, 40);
}

}  // namespace
