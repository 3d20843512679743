#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ApplicationFixture.h"
#include "RestingBoard.h"
#include "Unit1.h"
#include "winapi/ApiObserver.h"

namespace {

// A point of the form: the centre of a panel moved by (dx, dy), or a fixed point when no panel is named.
struct Where {
  int panel;
  int dx = 0;
  int dy = 0;

  TPoint Point() const {
    if (panel < 0) return {dx, dy};
    const TRect r = Form1->Panels[panel]->BoundsRect();
    return {(r.Left + r.Right) / 2 + dx, (r.Top + r.Bottom) / 2 + dy};
  }
};

struct Step {
  enum Kind { Move, Down, Up } kind;
  Where at;
  TMouseButton button = mbLeft;
  bool doubleClick = false;
};

Where On(int panel, int dx = 0, int dy = 0) { return {panel, dx, dy}; }
Step MoveTo(Where at) { return {Step::Move, at}; }
Step Press(Where at, TMouseButton button = mbLeft) { return {Step::Down, at, button}; }
Step Release(Where at, TMouseButton button = mbLeft) { return {Step::Up, at, button}; }
Step SecondPressOfDoubleClick(Where at) { return {Step::Down, at, mbLeft, true}; }

const Where bareForm{-1, 2, 120};
const Where onHeading{-1, 150, 150};

struct Look {
  TColor background, caption;
  friend bool operator==(const Look&, const Look&) = default;
};

// What the board shows; panels not named in `looks` rest, day panels not named in `captions` show
// their initials.
struct Expected {
  std::map<int, Look> looks;
  std::map<int, std::string> captions;
  std::string heading;
  int headingLeft;
  std::vector<std::string> played;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  Expected expected;
};

const char* const days = "Ημέρες της εβδομάδας:";

std::vector<Case> Cases() {
  return {
      {"press Friday",
       {MoveTo(On(16)), Press(On(16))},
       {{{16, {clBlue, clRed}}}, {{16, "Παρασκευή"}}, days, 100, {}}},
      {"then press March",
       {MoveTo(On(16)), Press(On(16)), Release(On(16)), MoveTo(On(2)), Press(On(2))},
       {{{2, {clWhite, clRed}}}, {}, "Μάρτιος", 130, {"NUM_17"}}},
      {"right button presses but never clicks",
       {MoveTo(On(7)), Press(On(7), mbRight), Release(On(7), mbRight)},
       {{{7, {clWhite, clRed}}}, {}, "Αύγουστος", 130, {}}},
      {"moving after a click rests every panel but the hovered one",
       {MoveTo(On(3)), Press(On(3)), Release(On(3)), MoveTo(On(14))},
       {{{14, {clBlue, clWhite}}}, {}, "Απρίλιος", 130, {"NUM_4"}}},
      {"the same day pressed twice",
       {MoveTo(On(13)), Press(On(13)), Release(On(13)), Press(On(13)), Release(On(13))},
       {{{13, {clRed, clRed}}}, {{13, "Τρίτη"}}, days, 100, {"NUM_14", "NUM_14"}}},
      {"a double click plays once",
       {MoveTo(On(9)), Press(On(9)), Release(On(9)), SecondPressOfDoubleClick(On(9)), Release(On(9))},
       {{{9, {clRed, clRed}}}, {}, "Οκτώβριος", 130, {"NUM_10"}}},
      {"press, move inside, release",
       {MoveTo(On(0)), Press(On(0)), MoveTo(On(0, 5, 5)), Release(On(0, 5, 5))},
       {{{0, {clRed, clBlue}}}, {}, "Ιανουάριος", 130, {"NUM_1"}}},
      {"release outside the pressed panel",
       {MoveTo(On(18)), Press(On(18)), MoveTo(On(17)), Release(On(17))},
       {{{18, {clBlue, clWhite}}}, {{18, "Κυριακή"}}, days, 100, {}}},
      {"leaving the board changes nothing",
       {MoveTo(On(5)), MoveTo(bareForm), MoveTo(onHeading)},
       {{{5, {clWhite, clBlue}}}, {}, "Ημέρες της εβδομάδας", 100, {}}},
      {"a press on the bare form reaches no panel",
       {MoveTo(bareForm), Press(bareForm), MoveTo(On(6)), Release(On(6))},
       {{}, {}, "Ημέρες της εβδομάδας", 100, {}}},
      {"the last of the board's panels plays the last recording",
       {MoveTo(On(18)), Press(On(18)), Release(On(18))},
       {{{18, {clRed, clRed}}}, {{18, "Κυριακή"}}, days, 100, {"NUM_19"}}},
  };
}

class InteractionTest : public ApplicationTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { Application->CreateForm(Form1); }
  void TearDown() override { delete Form1; }

  void Feed(const Step& step) {
    vcl::InputDispatcher& input = Form1->Input();
    const TPoint at = step.at.Point();
    switch (step.kind) {
      case Step::Move: input.MouseMove(at.X, at.Y); break;
      case Step::Down: input.MouseDown(step.button, at.X, at.Y, step.doubleClick); break;
      case Step::Up: input.MouseUp(step.button, at.X, at.Y); break;
    }
  }
};

TEST_P(InteractionTest, BoardShowsWhatThePointerDid) {
  std::vector<std::string> played;
  winapi::ScopedApiObserver recordings([&](winapi::ApiCall& call) {
    if (call.function == winapi::ApiFunction::FindResourceA) played.push_back(std::get<std::string>(call.arguments[1]));
  });

  for (const Step& step : GetParam().steps) Feed(step);

  const Expected& expected = GetParam().expected;
  for (int i = 0; i < 19; i++) {
    SCOPED_TRACE("panel " + std::to_string(i));
    const TPanel* panel = Form1->Panels[i];
    const Look resting = i < 12 ? Look{clBlue, clWhite} : Look{clWhite, clBlue};
    const auto look = expected.looks.find(i);
    EXPECT_EQ((Look{panel->Color, panel->Font->Color}), look != expected.looks.end() ? look->second : resting);
    const auto caption = expected.captions.find(i);
    EXPECT_EQ(panel->Caption, caption != expected.captions.end() ? caption->second : board_texts::RestingCaptions[i]);
  }
  EXPECT_EQ(Form1->HeadingLabel->Caption, expected.heading);
  EXPECT_EQ(Form1->HeadingLabel->Left, expected.headingLeft);
  EXPECT_EQ(played, expected.played);
}

INSTANTIATE_TEST_SUITE_P(Pointer, InteractionTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; c++) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

}  // namespace
