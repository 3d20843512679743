/*
 * Creates the form, draws it through Screen and compares single pixels, or counts of one colour in
 * a rectangle, with what the board must show. A change to a panel, made directly or through the
 * pointer, is drawn by the next Refresh, so tests call it before they read pixels again. The
 * repaint tests look instead at the rectangles the form reports as invalid, which are gone once
 * taken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ApplicationFixture.h"
#include "Pointer.h"
#include "Screen.h"
#include "Unit1.h"

namespace {

const Rgb blue{0, 0, 255};
const Rgb white{255, 255, 255};
const Rgb red{255, 0, 0};
const Rgb shadow{128, 128, 128};

class BoardPixelTest : public ApplicationTest {
 protected:
  // Screen and Pointer are built on the form, so CreateForm must come first; the optionals let
  // them wait for it.
  void SetUp() override {
    Application->CreateForm(Form1);
    screen.emplace(*Form1);
    pointer.emplace(Form1->Input());
  }
  void TearDown() override {
    // The screen was built on the form, so it goes before the form is deleted.
    screen.reset();
    delete Form1;
  }
  std::optional<Screen> screen;
  std::optional<Pointer> pointer;
};

TEST_F(BoardPixelTest, RestingBoardHasItsColoursAndRaisedBevels) {
  EXPECT_EQ(screen->At(2, 2), blue);      // the form
  // Rectangles leave out their right and bottom edges: (368, 265) is the last pixel of the 369 by
  // 266 area counted below.
  EXPECT_EQ(screen->At(368, 265), blue);  // its far corner
  for (int i = 0; i < 19; i++) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const TRect r = Form1->Panels[i]->BoundsRect();
    const Rgb background = i < 12 ? blue : white;
    // Two pixels in from each corner lies past the one-pixel bevel: Right - 1 is the last column,
    // so Right - 3 mirrors Left + 2.
    EXPECT_EQ(screen->At(r.Left + 2, r.Top + 2), background);
    EXPECT_EQ(screen->At(r.Right - 3, r.Bottom - 3), background);
    EXPECT_EQ(screen->At(r.Left + 5, r.Top), white);           // light top edge
    EXPECT_EQ(screen->At(r.Left, r.Top + 5), white);           // light left edge
    EXPECT_EQ(screen->At(r.Left + 5, r.Bottom - 1), shadow);   // dark bottom edge
    EXPECT_EQ(screen->At(r.Right - 1, r.Top + 5), shadow);     // dark right edge
    EXPECT_EQ(screen->At(r.Left - 1, r.Top + 5), blue);        // the form just outside
    // The caption shows in its colour, inside the panel.
    EXPECT_GT(screen->Count(r.Inflated(-1), i < 12 ? white : blue), 20);
  }
  EXPECT_EQ(screen->Count({0, 0, 369, 266}, red), 0);
}

TEST_F(BoardPixelTest, HeadingIsWhiteBoldTextOnItsBlueLabel) {
  const TRect heading = Form1->HeadingLabel->BoundsRect();
  EXPECT_GT(screen->Count(heading, white), 300);  // bold letters, not hairlines
  EXPECT_EQ(screen->Count(heading.Inflated(2), white), screen->Count(heading, white));  // none outside it
}

TEST_F(BoardPixelTest, CaptionTooWideForItsPanelIsScaledDownToFitWhole) {
  TPanel* friday = Form1->Panels[16];
  friday->Caption = "Παρασκευή";
  screen->Refresh();
  const TRect r = friday->BoundsRect();
  const TRect inside = r.Inflated(-1);

  // No letter touches the bevel: nothing was cut off at either end ...
  EXPECT_EQ(screen->Count({inside.Left, inside.Top, inside.Left + 1, inside.Bottom}, blue), 0);
  EXPECT_EQ(screen->Count({inside.Right - 1, inside.Top, inside.Right, inside.Bottom}, blue), 0);
  // ... and the word still spans nearly the whole panel, so it was scaled, not clipped.
  int first = inside.Right, last = inside.Left;
  // Scans column by column for blue, the letter colour of a resting day. first and last start
  // crossed over, so a panel without letters gives a negative width and fails below.
  for (int x = inside.Left; x < inside.Right; x++) {
    if (screen->Count({x, inside.Top, x + 1, inside.Bottom}, blue) > 0) {
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  EXPECT_GT(last - first, 70);
  EXPECT_EQ(friday->Font->Size, 16);  // the font itself is unchanged
}

TEST_F(BoardPixelTest, PointerLightsPressesAndClicksPanels) {
  const auto centre = [](int panel) {
    const TRect r = Form1->Panels[panel]->BoundsRect();
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };

  pointer->Move(centre(3).X, centre(3).Y);
  screen->Refresh();
  const TRect april = Form1->Panels[3]->BoundsRect().Inflated(-1);
  // april is already one pixel smaller on each side, so this too is two pixels in from the panel's
  // corner.
  EXPECT_EQ(screen->At(april.Left + 1, april.Top + 1), white);
  EXPECT_GT(screen->Count(april, blue), 20);  // the numeral

  pointer->Move(centre(16).X, centre(16).Y);
  pointer->Down(mbLeft, centre(16).X, centre(16).Y);
  screen->Refresh();
  const TRect friday = Form1->Panels[16]->BoundsRect().Inflated(-1);
  EXPECT_EQ(screen->At(friday.Left + 1, friday.Top + 1), blue);
  EXPECT_GT(screen->Count(friday, red), 60);  // the whole name, in red
  EXPECT_EQ(screen->At(april.Left + 1, april.Top + 1), blue);  // April rests again

  pointer->Up(mbLeft, centre(16).X, centre(16).Y);
  screen->Refresh();
  EXPECT_EQ(screen->At(friday.Left + 1, friday.Top + 1), red);
  EXPECT_EQ(screen->At(friday.Right - 2, friday.Bottom - 2), red);
}

TEST_F(BoardPixelTest, MovesRepaintOnlyThePanelsThatChanged) {
  pointer->Move(190, 10);  // April
  // Drops what is pending, April's lighting included, so that the next check sees only the second
  // move.
  Form1->TakeInvalidRegion();
  pointer->Move(200, 20);  // still April: nothing changes
  EXPECT_TRUE(Form1->TakeInvalidRegion().empty());
  pointer->Move(250, 10);  // May: April rests, May lights
  std::vector<TRect> region = Form1->TakeInvalidRegion();
  // The order of the rectangles does not matter to the test; sorted by left edge, April, hit at x
  // 190, comes before May, hit at 250.
  std::sort(region.begin(), region.end(), [](const TRect& a, const TRect& b) { return a.Left < b.Left; });
  EXPECT_EQ(region, (std::vector<TRect>{Form1->Panels[3]->BoundsRect(), Form1->Panels[4]->BoundsRect()}));
}

TEST_F(BoardPixelTest, FontTheSystemDoesNotKnowFallsBackToItsSansFont) {
  TPanel* january = Form1->Panels[0];
  january->Font->Name = "No Such Font Anywhere";
  january->Caption = "Ιανουάριος";
  screen->Refresh();
  // The inset leaves out the white top and left bevel lines, which would otherwise count as
  // letters.
  EXPECT_GT(screen->Count(january->BoundsRect().Inflated(-1), white), 40);
}

TEST_F(BoardPixelTest, ChangedPanelIsRepaintedAndNothingElse) {
  Form1->Panels[0]->Color = clRed;
  screen->Refresh();
  EXPECT_EQ(screen->At(7, 7), red);

  Form1->Panels[0]->Color = clWhite;
  const std::vector<TRect> region = Form1->TakeInvalidRegion();
  // Ends the test here if the size is wrong, as region[0] must not be read from an empty vector.
  ASSERT_EQ(region.size(), 1u);
  EXPECT_EQ(region[0], Form1->Panels[0]->BoundsRect());
  Form1->Panels[0]->Color = clWhite;  // the same again
  EXPECT_TRUE(Form1->TakeInvalidRegion().empty());
}

}  // namespace
