/*
 * Feeds scripted pointer steps to a real form and compares what it then shows and plays with
 * written-down results. Steps name panels by index and become points only when fed, so the tables
 * can be built before any form exists. BoardInput creates the form before a test body runs; the
 * checks then read colours, captions and heading from Form1, while PlayedRecordings collects the
 * resource names asked for. One suite checks the board after a whole sequence, the other checks
 * each panel after its move, press and release.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ApplicationFixture.h"
#include "BoardTexts.h"
#include "Pointer.h"
#include "Unit1.h"
#include "winapi/ApiObserver.h"

namespace {

// A point of the form: the centre of a panel moved by (dx, dy), or a fixed point when no panel is named.
struct Where {
  // Negative for a fixed point; dx and dy are then form coordinates themselves, so bareForm is the
  // point (2, 120).
  int panel;
  int dx = 0;
  int dy = 0;

  // Reads the panel's bounds from Form1, so for a panel it may be called only while the form
  // exists.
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

// The background comes first in the braces, so {clRed, clBlue} is a blue caption on red. The
// defaulted == also gives ShowLooks its !=.
struct Look {
  TColor background, caption;
  friend bool operator==(const Look&, const Look&) = default;
};

// Prints the caption first, the reverse of the member order: {clBlue, clWhite} reads "white on
// blue".
std::ostream& operator<<(std::ostream& out, const Look& look) {
  const auto name = [](TColor c) { return c == clBlue ? "blue" : c == clWhite ? "white" : c == clRed ? "red" : "?"; };
  return out << name(look.caption) << " on " << name(look.background);
}

// What the board shows; panels not named in `looks` rest, day panels not named in `captions` show
// their initials.
struct Expected {
  std::map<int, Look> looks;
  std::map<int, std::string> captions;
  std::string heading;
  int headingLeft;
  // In the order asked for, repeats kept: clicking Tuesday twice gives NUM_14 two times.
  std::vector<std::string> played;
};

// The name also becomes the test's name, so two cases must still differ once spaces and
// punctuation have turned into underscores.
struct Case {
  const char* name;
  std::vector<Step> steps;
  Expected expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

using board_texts::DayNames;
using board_texts::HeadingAtStart;
using board_texts::HeadingForDays;
using board_texts::MonthNames;

// In "then press March" Friday's click plays NUM_17, and pressing March must put back Friday's
// colours and caption; March is not released, so there is no NUM_3. In "press, move inside,
// release" the move takes back the red caption of the press, so the click leaves a blue caption on
// red.
std::vector<Case> Cases() {
  return {
      {"press Friday",
       {MoveTo(On(16)), Press(On(16))},
       {{{16, {clBlue, clRed}}}, {{16, DayNames[4]}}, HeadingForDays, 100, {}}},
      {"then press March",
       {MoveTo(On(16)), Press(On(16)), Release(On(16)), MoveTo(On(2)), Press(On(2))},
       {{{2, {clWhite, clRed}}}, {}, MonthNames[2], 130, {"NUM_17"}}},
      {"right button presses but never clicks",
       {MoveTo(On(7)), Press(On(7), mbRight), Release(On(7), mbRight)},
       {{{7, {clWhite, clRed}}}, {}, MonthNames[7], 130, {}}},
      {"moving after a click rests every panel but the hovered one",
       {MoveTo(On(3)), Press(On(3)), Release(On(3)), MoveTo(On(14))},
       {{{14, {clBlue, clWhite}}}, {}, MonthNames[3], 130, {"NUM_4"}}},
      {"the same day pressed twice",
       {MoveTo(On(13)), Press(On(13)), Release(On(13)), Press(On(13)), Release(On(13))},
       {{{13, {clRed, clRed}}}, {{13, DayNames[1]}}, HeadingForDays, 100, {"NUM_14", "NUM_14"}}},
      {"a double click plays once",
       {MoveTo(On(9)), Press(On(9)), Release(On(9)), SecondPressOfDoubleClick(On(9)), Release(On(9))},
       {{{9, {clRed, clRed}}}, {}, MonthNames[9], 130, {"NUM_10"}}},
      {"press, move inside, release",
       {MoveTo(On(0)), Press(On(0)), MoveTo(On(0, 5, 5)), Release(On(0, 5, 5))},
       {{{0, {clRed, clBlue}}}, {}, MonthNames[0], 130, {"NUM_1"}}},
      {"release outside the pressed panel",
       {MoveTo(On(18)), Press(On(18)), MoveTo(On(17)), Release(On(17))},
       {{{18, {clBlue, clWhite}}}, {{18, DayNames[6]}}, HeadingForDays, 100, {}}},
      {"leaving the board changes nothing",
       {MoveTo(On(5)), MoveTo(bareForm), MoveTo(onHeading)},
       {{{5, {clWhite, clBlue}}}, {}, HeadingAtStart, 100, {}}},
      {"a press on the bare form reaches no panel",
       {MoveTo(bareForm), Press(bareForm), MoveTo(On(6)), Release(On(6))},
       {{}, {}, HeadingAtStart, 100, {}}},
      {"the last of the board's panels plays the last recording",
       {MoveTo(On(18)), Press(On(18)), Release(On(18))},
       {{{18, {clRed, clRed}}}, {{18, DayNames[6]}}, HeadingForDays, 100, {"NUM_19"}}},
  };
}

// The names of the recordings the program looks up, in order, while it lives.
class PlayedRecordings {
 public:
  const std::vector<std::string>& Names() const { return names_; }

 private:
  // Declared before observer_, so it is built first and destroyed last: the observer's callback
  // appends to it through this.
  std::vector<std::string> names_;
  winapi::ScopedApiObserver observer_{[this](winapi::ApiCall& call) {
    // Argument 1 of FindResourceA is the resource name. std::get throws if that argument holds
    // another type.
    if (call.function == winapi::ApiFunction::FindResourceA) names_.push_back(std::get<std::string>(call.arguments[1]));
  }};
};

// A fresh board, fed pointer input through the form's real dispatcher.
class BoardInput : public ApplicationTest {
 protected:
  ~BoardInput() override { delete Form1; }
  static vcl::InputDispatcher& NewBoard() {
    Application->CreateForm(Form1);
    return Form1->Input();
  }

  void Feed(const Step& step) {
    const TPoint at = step.at.Point();
    switch (step.kind) {
      case Step::Move: pointer.Move(at.X, at.Y); break;
      case Step::Down: pointer.Down(step.button, at.X, at.Y, step.doubleClick); break;
      case Step::Up: pointer.Up(step.button, at.X, at.Y); break;
    }
  }

  // Whether every panel shows its colours in `looks`, or its resting colours where `looks` names none.
  static ::testing::AssertionResult ShowLooks(const std::map<int, Look>& looks) {
    // Panels 0 to 11 are months and 12 to 18 days, whose resting colours are the reverse of each
    // other. The first panel that differs ends the check and is named in the message.
    for (int i = 0; i < 19; i++) {
      const TPanel* panel = Form1->Panels[i];
      const Look shown{panel->Color, panel->Font->Color};
      const auto look = looks.find(i);
      // With looks naming only 16, panel 3 must be white on blue and panel 14 blue on white.
      const Look expected = look != looks.end() ? look->second : i < 12 ? Look{clBlue, clWhite} : Look{clWhite, clBlue};
      if (shown != expected) {
        return ::testing::AssertionFailure() << "panel " << i << " shows " << shown << ", not " << expected;
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Panels not named in `captions` show their resting captions.
  static void ExpectTexts(const std::map<int, std::string>& captions, const std::string& heading, int headingLeft) {
    for (int i = 0; i < 19; i++) {
      const auto caption = captions.find(i);
      EXPECT_EQ(Form1->Panels[i]->Caption,
                caption != captions.end() ? caption->second : board_texts::RestingCaptions[i])
          << "panel " << i;
    }
    EXPECT_EQ(Form1->HeadingLabel->Caption, heading);
    EXPECT_EQ(Form1->HeadingLabel->Left, headingLeft);
  }

  // Its initialiser calls NewBoard once the ApplicationTest base is built, so Form1 is ready
  // before the test body starts, and each test gets its own board.
  Pointer pointer{NewBoard()};
};

class InteractionTest : public BoardInput, public ::testing::WithParamInterface<Case> {};

TEST_P(InteractionTest, BoardShowsWhatThePointerDid) {
  // Made after the board, so that only lookups caused by the steps are counted.
  const PlayedRecordings played;
  for (const Step& step : GetParam().steps) Feed(step);

  const Expected& expected = GetParam().expected;
  EXPECT_TRUE(ShowLooks(expected.looks));
  ExpectTexts(expected.captions, expected.heading, expected.headingLeft);
  EXPECT_EQ(played.Names(), expected.played);
}

INSTANTIATE_TEST_SUITE_P(Pointer, InteractionTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           // googletest takes only letters, digits and underscores in these names:
                           // "press Friday" becomes press_Friday.
                           for (const char* c = info.param.name; *c; c++) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

// One row per panel: the colours pointing at it lights, what pressing it names, what clicking it plays.
struct PanelRow {
  const char* name;
  int panel;
  Look lit;
  const char* heading;
  int headingLeft;
  const char* dayCaption;  // a pressed day panel shows its full name; a month panel none
  const char* plays;
};

void PrintTo(const PanelRow& row, std::ostream* out) { *out << row.name; }

const Look monthLit{clWhite, clBlue};
const Look dayLit{clBlue, clWhite};

// The recording's number is the panel index plus one, and a day's name sits at the index minus 12:
// panel 16 has DayNames[4] and NUM_17.
const PanelRow panelRows[] = {
    {"January", 0, monthLit, MonthNames[0], 130, nullptr, "NUM_1"},
    {"February", 1, monthLit, MonthNames[1], 130, nullptr, "NUM_2"},
    {"March", 2, monthLit, MonthNames[2], 130, nullptr, "NUM_3"},
    {"April", 3, monthLit, MonthNames[3], 130, nullptr, "NUM_4"},
    {"May", 4, monthLit, MonthNames[4], 130, nullptr, "NUM_5"},
    {"June", 5, monthLit, MonthNames[5], 130, nullptr, "NUM_6"},
    {"July", 6, monthLit, MonthNames[6], 130, nullptr, "NUM_7"},
    {"August", 7, monthLit, MonthNames[7], 130, nullptr, "NUM_8"},
    {"September", 8, monthLit, MonthNames[8], 130, nullptr, "NUM_9"},
    {"October", 9, monthLit, MonthNames[9], 130, nullptr, "NUM_10"},
    {"November", 10, monthLit, MonthNames[10], 130, nullptr, "NUM_11"},
    {"December", 11, monthLit, MonthNames[11], 130, nullptr, "NUM_12"},
    {"Monday", 12, dayLit, HeadingForDays, 100, DayNames[0], "NUM_13"},
    {"Tuesday", 13, dayLit, HeadingForDays, 100, DayNames[1], "NUM_14"},
    {"Wednesday", 14, dayLit, HeadingForDays, 100, DayNames[2], "NUM_15"},
    {"Thursday", 15, dayLit, HeadingForDays, 100, DayNames[3], "NUM_16"},
    {"Friday", 16, dayLit, HeadingForDays, 100, DayNames[4], "NUM_17"},
    {"Saturday", 17, dayLit, HeadingForDays, 100, DayNames[5], "NUM_18"},
    {"Sunday", 18, dayLit, HeadingForDays, 100, DayNames[6], "NUM_19"},
};

class EveryPanel : public BoardInput, public ::testing::WithParamInterface<PanelRow> {};

TEST_P(EveryPanel, LightsWhenPointedAtNamesWhenPressedPlaysWhenClicked) {
  const PanelRow& row = GetParam();
  // The panel before it (Sunday before January) was clicked first: moving on must rest it, and the
  // press must put its day's initial back.
  const int before = (row.panel + 18) % 19;
  // Adding 18 instead of taking 1 keeps the index from going negative: panel 0 gives 18, panel 5
  // gives 4. This click happens before played exists, so its recording is not counted.
  for (const Step& step : {MoveTo(On(before)), Press(On(before)), Release(On(before))}) Feed(step);
  const PlayedRecordings played;

  Feed(MoveTo(On(row.panel)));
  // Holds only if the panel clicked before has also lost its red on red, since the map names just
  // this one.
  EXPECT_TRUE(ShowLooks({{row.panel, row.lit}}));

  Feed(Press(On(row.panel)));
  // The press reddens the caption and leaves the lit background: January turns from blue on white
  // to red on white.
  EXPECT_TRUE(ShowLooks({{row.panel, {row.lit.background, clRed}}}));
  std::map<int, std::string> captions;
  // A month leaves the map empty, so each panel must show its resting caption, the previous day's
  // included. A null pointer must not reach std::string.
  if (row.dayCaption != nullptr) captions[row.panel] = row.dayCaption;
  ExpectTexts(captions, row.heading, row.headingLeft);

  Feed(Release(On(row.panel)));
  EXPECT_TRUE(ShowLooks({{row.panel, {clRed, clRed}}}));
  EXPECT_EQ(played.Names(), std::vector<std::string>{row.plays});
}

INSTANTIATE_TEST_SUITE_P(Board, EveryPanel, ::testing::ValuesIn(panelRows),
                         [](const ::testing::TestParamInfo<PanelRow>& info) { return std::string(info.param.name); });

}  // namespace
