#include <gtest/gtest.h>

#include <string>

#include "ApplicationFixture.h"
#include "Unit1.h"

namespace {

class BoardTest : public ApplicationTest {
 protected:
  void SetUp() override { Application->CreateForm(Form1); }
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
  EXPECT_EQ(Application->MainForm(), Form1);
}

TEST_F(BoardTest, EveryPanelInItsRestingState) {
  struct Row {
    int left, top;
    const char* caption;
  };
  const Row rows[19] = {
      {5, 5, "I"},       {65, 5, "II"},       {125, 5, "III"},    {185, 5, "IV"},    {245, 5, "V"},
      {305, 5, "VI"},    {5, 65, "VII"},      {65, 65, "VIII"},   {125, 65, "IX"},   {185, 65, "X"},
      {245, 65, "XI"},   {305, 65, "XII"},    {45, 180, "Δ"},     {135, 180, "T"},   {225, 180, "T"},
      {5, 225, "Π"},     {95, 225, "Π"},      {185, 225, "Σ"},    {275, 225, "Κ"},
  };
  ASSERT_EQ(Form1->ControlCount(), 20);
  for (int i = 0; i < 19; i++) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const TPanel* panel = Form1->Panels[i];
    ASSERT_NE(panel, nullptr);
    const bool month = i < 12;
    EXPECT_EQ(panel->Tag, i);
    EXPECT_EQ(panel->Owner(), Form1);
    EXPECT_EQ(panel->Parent, Form1);
    EXPECT_EQ(panel->Left, rows[i].left);
    EXPECT_EQ(panel->Top, rows[i].top);
    EXPECT_EQ(panel->Width, month ? 58 : 87);
    EXPECT_EQ(panel->Height, month ? 58 : 29);
    EXPECT_EQ(panel->Color, month ? clBlue : clWhite);
    EXPECT_EQ(panel->Font->Color, month ? clWhite : clBlue);
    EXPECT_EQ(panel->Font->Name, "Arial Narrow");
    EXPECT_EQ(panel->Font->Size, month ? 26 : 16);
    EXPECT_EQ(panel->Font->Height, month ? -35 : -21);
    EXPECT_EQ(panel->Font->Style, TFontStyles() << fsBold);
    EXPECT_EQ(panel->Font->Charset, month ? DEFAULT_CHARSET : GREEK_CHARSET);
    EXPECT_EQ(panel->Caption, rows[i].caption);
    EXPECT_EQ(panel->Cursor, crHandPoint);
    EXPECT_TRUE(panel->Visible);
    EXPECT_TRUE(panel->OnClick && panel->OnMouseDown && panel->OnMouseMove);
  }
  // The far corner of the last day panel.
  EXPECT_EQ(Form1->Panels[18]->BoundsRect().Right, 362);
  EXPECT_EQ(Form1->Panels[18]->BoundsRect().Bottom, 254);
}

TEST_F(BoardTest, TuesdayAndWednesdayShowTheSameLatinT) {
  const std::string tuesday = Form1->Panels[13]->Caption;
  EXPECT_EQ(tuesday, std::string(Form1->Panels[14]->Caption));
  EXPECT_EQ(tuesday, "\x54");
  EXPECT_NE(tuesday, "Τ");  // Greek capital tau
}

TEST_F(BoardTest, HeadingStartsWithoutColonInWhiteBoldArial) {
  const TLabel* heading = Form1->HeadingLabel;
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Caption, "Ημέρες της εβδομάδας");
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
  EXPECT_GT(heading->Width, 150);
  EXPECT_LT(heading->BoundsRect().Right, 369);
  EXPECT_LT(heading->BoundsRect().Bottom, 180);
}

TEST_F(BoardTest, CloseFreesTheBoardOnceAndLeavesNulls) {
  TCloseAction action = caHide;
  Form1->FormClose(Form1, action);
  EXPECT_EQ(Form1->HeadingLabel, nullptr);
  for (TPanel* panel : Form1->Panels) EXPECT_EQ(panel, nullptr);
  EXPECT_EQ(Form1->ComponentCount(), 0);
  EXPECT_EQ(Form1->ControlCount(), 0);
  EXPECT_EQ(action, caHide);

  Form1->FormClose(Form1, action);  // finds only nulls
  EXPECT_EQ(Form1->ComponentCount(), 0);
}

TEST_F(BoardTest, ClosingTheMainWindowEndsTheApplication) {
  Form1->Close();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Form1->HeadingLabel, nullptr);
}

}  // namespace
