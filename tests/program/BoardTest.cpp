/*
 * Checks the board form as it stands right after creation, and what closing it leaves behind. Each
 * test gets a new board through the global Form1, reads its panels and heading directly, and
 * deletes it at the end. The layout is held to literal numbers, so moving or restyling a control
 * in the form means changing the tables here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "ApplicationFixture.h"
#include "BoardTexts.h"
#include "Unit1.h"

namespace {

class BoardTest : public ApplicationTest {
 protected:
  void SetUp() override { Application->CreateForm(Form1); }
  // Runs after the closing tests as well: closing empties the form but leaves the object itself to
  // be deleted here.
  void TearDown() override { delete Form1; }
};

TEST_F(BoardTest, WindowIsTheDesignedToolWindowTitledKordevan) {
  EXPECT_EQ(Form1->Caption, "Kordevan");
  EXPECT_EQ(Form1->Width, 375);
  EXPECT_EQ(Form1->Height, 290);
  EXPECT_EQ(Form1->ClientWidth, 369);
  EXPECT_EQ(Form1->ClientHeight, 266);
  EXPECT_EQ(Form1->BorderStyle, bsToolWindow);
  EXPECT_EQ(Form1->Position, poDesktopCenter);
  EXPECT_EQ(Form1->Color, clBlue);
  // The first form an application creates becomes its main form, which is why closing it ends the
  // program in the last test.
  EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(BoardTest, EveryPanelInItsRestingState) {
  const TPoint places[19] = {
      {5, 5},    {65, 5},    {125, 5},   {185, 5},   {245, 5},  {305, 5},   // January to June
      {5, 65},   {65, 65},   {125, 65},  {185, 65},  {245, 65}, {305, 65},  // July to December
      {45, 180}, {135, 180}, {225, 180},                                    // Monday to Wednesday
      {5, 225},  {95, 225},  {185, 225}, {275, 225},                        // Thursday to Sunday
  };
  // The 19 panels and one control more.
  ASSERT_EQ(Form1->ControlCount(), 20);
  for (int i = 0; i < 19; i++) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const TPanel* panel = Form1->Panels[i];
    ASSERT_NE(panel, nullptr);
    // Panels 0 to 11 are the months and 12 to 18 the days; this flag picks the expected size,
    // colours and font.
    const bool month = i < 12;
    EXPECT_EQ(panel->Tag, i);
    EXPECT_EQ(panel->Owner(), Form1);
    EXPECT_EQ(panel->Parent, Form1);
    EXPECT_EQ(panel->Left, places[i].X);
    EXPECT_EQ(panel->Top, places[i].Y);
    EXPECT_EQ(panel->Width, month ? 58 : 87);
    EXPECT_EQ(panel->Height, month ? 58 : 29);
    EXPECT_EQ(panel->Color, month ? clBlue : clWhite);
    EXPECT_EQ(panel->Font->Color, month ? clWhite : clBlue);
    EXPECT_EQ(panel->Font->Name, "Arial Narrow");
    EXPECT_EQ(panel->Font->Size, month ? 26 : 16);
    // Minus the points times 96 / 72, rounded: 26 gives 34.67, so -35, and 16 gives 21.33, so -21.
    EXPECT_EQ(panel->Font->Height, month ? -35 : -21);
    EXPECT_EQ(panel->Font->Style, TFontStyles() << fsBold);
    EXPECT_EQ(panel->Font->Charset, month ? DEFAULT_CHARSET : GREEK_CHARSET);
    EXPECT_EQ(panel->Caption, board_texts::RestingCaptions[i]);
    EXPECT_EQ(panel->Cursor, crHandPoint);
    EXPECT_TRUE(panel->Visible);
    // Shows only that handlers are attached, not what they do.
    EXPECT_TRUE(panel->OnClick && panel->OnMouseDown && panel->OnMouseMove);
  }
  // The far corner of the last day panel.
  EXPECT_EQ(Form1->Panels[18]->BoundsRect().Right, 362);
  // 275 + 87 is 362 and 225 + 29 is 254, both inside the 369 x 266 client area.
  EXPECT_EQ(Form1->Panels[18]->BoundsRect().Bottom, 254);
}

TEST_F(BoardTest, TuesdayAndWednesdayShowTheSameLatinT) {
  const std::string tuesday = Form1->Panels[13]->Caption;
  EXPECT_EQ(tuesday, std::string(Form1->Panels[14]->Caption));
  EXPECT_EQ(tuesday, "\x54");
  // The two letters look alike on screen, so only comparing the strings tells them apart.
  EXPECT_NE(tuesday, "Τ");  // Greek capital tau
}

TEST_F(BoardTest, HeadingStartsWithoutColonInWhiteBoldArial) {
  const TLabel* heading = Form1->HeadingLabel;
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Caption, board_texts::HeadingAtStart);
  EXPECT_EQ(heading->Left, 100);
  EXPECT_EQ(heading->Top, 140);
  EXPECT_TRUE(heading->AutoSize);
  EXPECT_EQ(heading->Alignment, taCenter);
  EXPECT_EQ(heading->Layout, tlCenter);
  EXPECT_EQ(heading->Color, clBlue);
  EXPECT_EQ(heading->Font->Name, "Arial");
  EXPECT_EQ(heading->Font->Size, 14);
  EXPECT_EQ(heading->Font->Height, -19);
  EXPECT_EQ(heading->Font->Color, clWhite);
  EXPECT_EQ(heading->Font->Style, TFontStyles() << fsBold);
  EXPECT_EQ(heading->Font->Charset, GREEK_CHARSET);
  // Sized by its text, not by the 160 x 40 it was given first, and still clear of the panels.
  EXPECT_NE(heading->Width, 160);
  // With Left at 100, the limits here and below allow widths from 151 to 268; the bottom must stay
  // above 180, where the first row of days starts.
  EXPECT_GT(heading->Width, 150);
  EXPECT_LT(heading->BoundsRect().Right, 369);
  EXPECT_LT(heading->BoundsRect().Bottom, 180);
}

TEST_F(BoardTest, CloseFreesTheBoardOnceAndLeavesNulls) {
  TCloseAction action = caHide;
  // Calls the handler directly, so the form is not closed and its emptied members can be
  // inspected.
  Form1->FormClose(Form1, action);
  EXPECT_EQ(Form1->HeadingLabel, nullptr);
  for (TPanel* panel : Form1->Panels) EXPECT_EQ(panel, nullptr);
  EXPECT_EQ(Form1->ComponentCount(), 0);
  EXPECT_EQ(Form1->ControlCount(), 0);
  // The handler leaves the close action as it was passed in.
  EXPECT_EQ(action, caHide);

  // A second close must not free anything twice.
  Form1->FormClose(Form1, action);  // finds only nulls
  EXPECT_EQ(Form1->ComponentCount(), 0);
}

TEST_F(BoardTest, ClosingTheMainWindowEndsTheApplication) {
  Form1->Close();
  EXPECT_TRUE(Application->Terminated());
  // Null here shows that Close went through the handler that frees the controls, while Form1
  // itself is still there to be read.
  EXPECT_EQ(Form1->HeadingLabel, nullptr);
}

}  // namespace
