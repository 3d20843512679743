#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

std::string Name(TMouseButton button) {
  switch (button) {
    case mbLeft: return "left";
    case mbRight: return "right";
    case mbMiddle: return "middle";
  }
  return "?";
}

// A bare form with two panels, side by side, and a label below them; the panels write down their events.
class BoardForm : public TForm {
 public:
  explicit BoardForm(TComponent* owner) : TForm(owner, TFormDesign{}) {
    ClientWidth = 200;
    ClientHeight = 100;
    a = MakePanel("A", 10);
    b = MakePanel("B", 110);
    label = new TLabel(this);
    label->Parent = this;
    label->Left = 10;
    label->Top = 70;
  }

  TPanel* MakePanel(const std::string& name, int left) {
    auto* panel = new TPanel(this);
    panel->Parent = this;
    panel->SetBounds(left, 10, 50, 50);
    panel->OnMouseMove = [this, name](TObject*, TShiftState, int x, int y) {
      log.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y));
    };
    panel->OnMouseDown = [this, name](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
      log.push_back(name + " down " + Name(button) + (shift.Contains(ssDouble) ? " double " : " ") +
                    std::to_string(x) + "," + std::to_string(y));
    };
    panel->OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
    return panel;
  }

  TPanel* a;
  TPanel* b;
  TLabel* label;
  std::vector<std::string> log;
};

class DispatcherTest : public ApplicationTest {
 protected:
  void SetUp() override { Application->CreateForm(form); }
  void TearDown() override { delete form; }
  vcl::InputDispatcher& input() { return form->Input(); }
  BoardForm* form = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(DispatcherTest, MovesReachTheControlUnderThePointerInItsOwnCoordinates) {
  input().MouseMove(15, 20);
  input().MouseMove(150, 59);
  input().MouseMove(5, 5);    // bare form
  input().MouseMove(20, 75);  // the label
  EXPECT_EQ(form->log, (Log{"A move 5,10", "B move 40,49"}));
}

TEST_F(DispatcherTest, WhereControlsOverlapTheOneAddedLastIsOnTopAndTakesTheInput) {
  form->MakePanel("C", 30);  // over the right part of A
  input().MouseMove(40, 20);
  input().MouseDown(mbLeft, 40, 20, false);
  input().MouseUp(mbLeft, 40, 20);
  input().MouseMove(15, 20);  // A, where C leaves it bare
  EXPECT_EQ(form->log, (Log{"C move 10,10", "C down left 10,10", "C click", "A move 5,10"}));
}

TEST_F(DispatcherTest, ClickIsAPrimaryPressAndReleaseOnTheSameControl) {
  input().MouseDown(mbLeft, 20, 20, false);
  input().MouseUp(mbLeft, 25, 25);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A click"}));
}

TEST_F(DispatcherTest, PressedControlHoldsTheMouseUntilRelease) {
  input().MouseDown(mbLeft, 20, 20, false);
  input().MouseMove(130, 20);  // over B, still A's
  input().MouseUp(mbLeft, 130, 20);
  input().MouseMove(130, 20);  // free again
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A move 120,10", "B move 20,10"}));
}

TEST_F(DispatcherTest, ReleaseBackInsideAfterLeavingStillClicks) {
  input().MouseDown(mbLeft, 20, 20, false);
  input().MouseMove(100, 20);
  input().MouseMove(30, 30);
  input().MouseUp(mbLeft, 30, 30);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A move 90,10", "A move 20,20", "A click"}));
}

TEST_F(DispatcherTest, OtherButtonsPressButNeverClick) {
  input().MouseDown(mbRight, 20, 20, false);
  input().MouseUp(mbRight, 20, 20);
  input().MouseDown(mbMiddle, 120, 20, false);
  input().MouseUp(mbMiddle, 120, 20);
  EXPECT_EQ(form->log, (Log{"A down right 10,10", "B down middle 10,10"}));
}

TEST_F(DispatcherTest, SecondPressOfADoubleClickBringsNoClick) {
  input().MouseDown(mbLeft, 20, 20, false);
  input().MouseUp(mbLeft, 20, 20);
  input().MouseDown(mbLeft, 20, 20, true);
  input().MouseUp(mbLeft, 20, 20);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A click", "A down left double 10,10"}));
}

TEST_F(DispatcherTest, DoubleClickCountsOnlyOnTheControlOfTheFirstPress) {
  input().MouseDown(mbLeft, 58, 20, false);
  input().MouseUp(mbLeft, 58, 20);
  input().MouseDown(mbLeft, 112, 20, true);  // close by, but on the other panel
  input().MouseUp(mbLeft, 112, 20);
  EXPECT_EQ(form->log, (Log{"A down left 48,10", "A click", "B down left 2,10", "B click"}));
}

TEST_F(DispatcherTest, PressOnTheBareFormKeepsThePanelsOutOfIt) {
  input().MouseDown(mbLeft, 5, 5, false);
  input().MouseMove(20, 20);
  input().MouseUp(mbLeft, 20, 20);
  EXPECT_TRUE(form->log.empty());
}

TEST_F(DispatcherTest, ExceptionInAHandlerIsShownAndInputGoesOn) {
  form->a->OnClick = [](TObject*) { throw Exception("handler failed"); };
  testing::internal::CaptureStderr();
  input().MouseDown(mbLeft, 20, 20, false);
  input().MouseUp(mbLeft, 20, 20);
  const std::string shown = testing::internal::GetCapturedStderr();
  input().MouseMove(120, 20);

  EXPECT_NE(shown.find("handler failed"), std::string::npos);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "B move 10,10"}));
}

TEST_F(DispatcherTest, ControlDestroyedWhileHoldingTheMouseGetsNothingMore) {
  input().MouseDown(mbLeft, 20, 20, false);
  delete form->a;
  input().MouseMove(20, 20);
  input().MouseUp(mbLeft, 20, 20);
  EXPECT_EQ(form->log, (Log{"A down left 10,10"}));
}

}  // namespace
