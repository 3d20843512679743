/*
 * Drives a form's input dispatcher with a scripted mouse and compares the lines the panels'
 * handlers write with the lines expected. The fixture builds a fresh form for each test; calls on
 * its Pointer go into the form's dispatcher, which picks the control, and that control's handler
 * appends to the form's log. Coordinates go in relative to the form and are logged relative to the
 * panel. The single tests cover one rule at a time, while the table of sequences at the end covers
 * chords and presses or releases the window missed. The log is not cleared between steps, so an
 * expected list also shows that nothing else was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFixture.h"
#include "Pointer.h"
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

// The buttons a move says are held, as the log writes them: " holding left right", or nothing.
std::string Holding(TShiftState shift) {
  // The order is fixed by the loop, not by which button went down first, so expected strings can
  // rely on it. The first button found brings " holding " and later ones a space: left and right
  // give " holding left right".
  std::string held;
  for (const TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
    if (!shift.Contains(vcl::HeldState(button))) continue;
    held += held.empty() ? " holding " : " ";
    held += Name(button);
  }
  return held;
}

// A bare form with two panels, side by side, and a label below them; the panels write down their events.
class BoardForm : public TForm {
 public:
  // With 50 x 50 panels at left 10 and 110 and top 10, A covers x 10 to 59 and B x 110 to 159,
  // both y 10 to 59. The coordinates in the tests depend on these numbers.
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

  // Also called by a test to add a panel after construction. The handlers copy the name, because
  // they run long after this call has returned, and reach the log through the form. A press logs
  // whether it is a double one but not the buttons held; only moves log those.
  TPanel* MakePanel(const std::string& name, int left) {
    auto* panel = new TPanel(this);
    panel->Parent = this;
    panel->SetBounds(left, 10, 50, 50);
    panel->OnMouseMove = [this, name](TObject*, TShiftState shift, int x, int y) {
      log.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y) + Holding(shift));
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
  // Deleting the form also frees the panels and the label it owns.
  ~DispatcherTest() override { delete form; }
  static BoardForm* Created() {
    BoardForm* form;
    Application->CreateForm(form);
    return form;
  }
  // Must stay declared before the pointer, whose initializer takes this form's dispatcher; members
  // are initialized in the order of declaration.
  BoardForm* form = Created();
  Pointer pointer{form->Input()};
};

using Log = std::vector<std::string>;

// A's left is 10, so x 15 becomes 5; B's is 110, so 150 becomes 40. y 59 is the last row inside a
// panel. The form and the label have no handlers, so their moves leave no line.
TEST_F(DispatcherTest, MovesReachTheControlUnderThePointerInItsOwnCoordinates) {
  pointer.Move(15, 20);
  pointer.Move(150, 59);
  pointer.Move(5, 5);    // bare form
  pointer.Move(20, 75);  // the label
  EXPECT_EQ(form->log, (Log{"A move 5,10", "B move 40,49"}));
}

// C covers x 30 to 79 and so hides A from 30 to 59. The point 40,20 lies in both panels, 15,20 in
// A alone.
TEST_F(DispatcherTest, WhereControlsOverlapTheOneAddedLastIsOnTopAndTakesTheInput) {
  form->MakePanel("C", 30);  // over the right part of A
  pointer.Move(40, 20);
  pointer.Down(mbLeft, 40, 20);
  pointer.Up(mbLeft, 40, 20);
  pointer.Move(15, 20);  // A, where C leaves it bare
  EXPECT_EQ(form->log, (Log{"C move 10,10", "C down left 10,10", "C click", "A move 5,10"}));
}

TEST_F(DispatcherTest, ClickIsAPrimaryPressAndReleaseOnTheSameControl) {
  pointer.Down(mbLeft, 20, 20);
  pointer.Up(mbLeft, 25, 25);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A click"}));
}

// While held, positions stay relative to A even outside it: 130 - 10 = 120. The release there
// gives no click, and the next move at the same point goes to B as 130 - 110 = 20.
TEST_F(DispatcherTest, PressedControlHoldsTheMouseUntilRelease) {
  pointer.Down(mbLeft, 20, 20);
  pointer.Move(130, 20);  // over B, still A's
  pointer.Up(mbLeft, 130, 20);
  pointer.Move(130, 20);  // free again
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A move 120,10 holding left", "B move 20,10"}));
}

TEST_F(DispatcherTest, ReleaseBackInsideAfterLeavingStillClicks) {
  pointer.Down(mbLeft, 20, 20);
  pointer.Move(100, 20);
  pointer.Move(30, 30);
  pointer.Up(mbLeft, 30, 30);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A move 90,10 holding left", "A move 20,20 holding left", "A click"}));
}

// The press on B also shows that releasing the right button let go of A.
TEST_F(DispatcherTest, OtherButtonsPressButNeverClick) {
  pointer.Down(mbRight, 20, 20);
  pointer.Up(mbRight, 20, 20);
  pointer.Down(mbMiddle, 120, 20);
  pointer.Up(mbMiddle, 120, 20);
  EXPECT_EQ(form->log, (Log{"A down right 10,10", "B down middle 10,10"}));
}

TEST_F(DispatcherTest, SecondPressOfADoubleClickBringsNoClick) {
  pointer.Down(mbLeft, 20, 20);
  pointer.Up(mbLeft, 20, 20);
  pointer.Down(mbLeft, 20, 20, true);
  pointer.Up(mbLeft, 20, 20);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "A click", "A down left double 10,10"}));
}

// x 58 is still in A and 112 already in B. The second press is passed as a double one, yet B must
// log it as a plain press and get its click on release.
TEST_F(DispatcherTest, DoubleClickCountsOnlyOnTheControlOfTheFirstPress) {
  pointer.Down(mbLeft, 58, 20);
  pointer.Up(mbLeft, 58, 20);
  pointer.Down(mbLeft, 112, 20, true);  // close by, but on the other panel
  pointer.Up(mbLeft, 112, 20);
  EXPECT_EQ(form->log, (Log{"A down left 48,10", "A click", "B down left 2,10", "B click"}));
}

// The press belongs to the form, so the move and release over A are not A's.
TEST_F(DispatcherTest, PressOnTheBareFormKeepsThePanelsOutOfIt) {
  pointer.Down(mbLeft, 5, 5);
  pointer.Move(20, 20);
  pointer.Up(mbLeft, 20, 20);
  EXPECT_TRUE(form->log.empty());
}

// The throwing handler replaces the logging one, hence no "A click" line. The last move reaching B
// shows that the failed click did not leave A holding the mouse.
TEST_F(DispatcherTest, ExceptionInAHandlerIsShownAndInputGoesOn) {
  form->a->OnClick = [](TObject*) { throw Exception("handler failed"); };
  testing::internal::CaptureStderr();
  pointer.Down(mbLeft, 20, 20);
  pointer.Up(mbLeft, 20, 20);
  const std::string shown = testing::internal::GetCapturedStderr();
  pointer.Move(120, 20);

  EXPECT_NE(shown.find("handler failed"), std::string::npos);
  EXPECT_EQ(form->log, (Log{"A down left 10,10", "B move 10,10"}));
}

// The form drops a destroyed component from its list, so the fixture's delete does not free A
// again. The form's own pointer to A dangles from here on and must not be used.
TEST_F(DispatcherTest, ControlDestroyedWhileHoldingTheMouseGetsNothingMore) {
  pointer.Down(mbLeft, 20, 20);
  delete form->a;
  pointer.Move(20, 20);
  pointer.Up(mbLeft, 20, 20);
  EXPECT_EQ(form->log, (Log{"A down left 10,10"}));
}

// One step of what a platform does with its mouse: an event the window gets, or a button that goes down
// or up where the window does not see it.
struct Step {
  enum Kind { Move, Down, Up, PressUnseen, ReleaseUnseen } kind;
  TMouseButton button;
  TPoint at;
};

// Both points are 10,10 within their panel; OnB seen from A, while A holds the mouse, is 110,10.
constexpr TPoint OnA{20, 20};
constexpr TPoint OnB{120, 20};

// The button only fills the field; the test does not read it for a move, nor the point for an
// unseen change.
Step MoveTo(TPoint at) { return {Step::Move, mbLeft, at}; }
Step Down(TMouseButton button, TPoint at) { return {Step::Down, button, at}; }
Step Up(TMouseButton button, TPoint at) { return {Step::Up, button, at}; }
Step PressUnseen(TMouseButton button) { return {Step::PressUnseen, button, {}}; }
Step ReleaseUnseen(TMouseButton button) { return {Step::ReleaseUnseen, button, {}}; }

struct Sequence {
  // Doubles as the test's name, so it must be unique and hold only characters GoogleTest accepts
  // there.
  const char* name;
  std::vector<Step> steps;
  Log expected;
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

// Each ends with a click on B where it matters: whatever came before, the next press and release clicks.
const Sequence Sequences[] = {
    {"ChordReleasedInTheOrderPressedClicksOnce",
     {Down(mbLeft, OnA), Down(mbRight, OnA), Up(mbLeft, OnA), Up(mbRight, OnA), Down(mbLeft, OnB), Up(mbLeft, OnB)},
     {"A down left 10,10", "A down right 10,10", "A click", "B down left 10,10", "B click"}},
    {"ButtonStillHeldAfterTheClickKeepsTheCaptureUntilItsRelease",
     {Down(mbLeft, OnA), Down(mbRight, OnA), Up(mbLeft, OnA), MoveTo(OnB), Up(mbRight, OnB), MoveTo(OnB)},
     {"A down left 10,10", "A down right 10,10", "A click", "A move 110,10 holding right", "B move 10,10"}},
    // The page reports only the first press and the last release of a chord; the rest arrives in moves.
    {"ChordWhoseOtherChangesCameInMovesLetsTheFirstButtonGo",
     {Down(mbLeft, OnA), PressUnseen(mbRight), MoveTo(OnA), ReleaseUnseen(mbLeft), MoveTo(OnB), Up(mbRight, OnB),
      Down(mbLeft, OnB), Up(mbLeft, OnB)},
     {"A down left 10,10", "A move 10,10 holding left", "B move 10,10", "B down left 10,10", "B click"}},
    {"MoveThatReportsTheButtonUpEndsThePressWithoutAClick",
     {Down(mbLeft, OnA), ReleaseUnseen(mbLeft), MoveTo(OnA), Up(mbLeft, OnA), Down(mbLeft, OnB), Up(mbLeft, OnB)},
     {"A down left 10,10", "A move 10,10", "B down left 10,10", "B click"}},
    {"PressOfAButtonHeldAlreadyEndsThePressWhoseReleaseWasLost",
     {Down(mbLeft, OnA), Down(mbLeft, OnB), Up(mbLeft, OnB)},
     {"A down left 10,10", "B down left 10,10", "B click"}},
    {"ButtonPressedOutsideAndDraggedInIsNoPress",
     {PressUnseen(mbLeft), MoveTo(OnA), Up(mbLeft, OnA), MoveTo(OnB), Down(mbLeft, OnB), Up(mbLeft, OnB)},
     {"A move 10,10", "B move 10,10", "B down left 10,10", "B click"}},
    {"ButtonHeldFromOutsideKeepsNoCaptureAfterAClick",
     {PressUnseen(mbRight), Down(mbLeft, OnA), Up(mbLeft, OnA), MoveTo(OnB)},
     {"A down left 10,10", "A click", "B move 10,10"}},
    {"ReleaseLostUnderAChordIsLetGoWithTheNextRelease",
     {Down(mbLeft, OnA), Down(mbMiddle, OnA), ReleaseUnseen(mbLeft), Up(mbMiddle, OnA), MoveTo(OnB)},
     {"A down left 10,10", "A down middle 10,10", "B move 10,10"}},
};

// Deriving from the fixture gives each sequence its own form and a pointer with no button held.
class ReportedButtonsTest : public DispatcherTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(ReportedButtonsTest, EveryPressEnds) {
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::Move: pointer.Move(step.at.X, step.at.Y); break;
      case Step::Down: pointer.Down(step.button, step.at.X, step.at.Y); break;
      case Step::Up: pointer.Up(step.button, step.at.X, step.at.Y); break;
      case Step::PressUnseen: pointer.PressUnseen(step.button); break;
      case Step::ReleaseUnseen: pointer.ReleaseUnseen(step.button); break;
    }
  }
  EXPECT_EQ(form->log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ReportedButtonsTest, ::testing::ValuesIn(Sequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

}  // namespace
