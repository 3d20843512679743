#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "ApplicationFixture.h"
#include "BoardTexts.h"
#include "Pointer.h"
#include "Unit1.h"
#include "winapi/ApiObserver.h"

namespace {

// The panel events that decide what the board shows, as the panels' handlers were given them.
struct Delivered {
  int moved = -1;    // the panel that got the last move; none before any
  int pressed = -1;  // the panel that got the last press; none before any
  int clicked = -1;  // the panel that got the last click; none before any
  std::set<int> pressedSinceMove, clickedSinceMove;
};

// Has every panel write down its events before the form's handlers see them.
void WriteDownEvents(Delivered& delivered) {
  for (int i = 0; i < 19; i++) {
    TPanel* panel = Form1->Panels[i];
    panel->OnMouseMove = [&delivered, i, handler = panel->OnMouseMove](auto... event) {
      delivered.moved = i;
      delivered.pressedSinceMove.clear();
      delivered.clickedSinceMove.clear();
      handler(event...);
    };
    panel->OnMouseDown = [&delivered, i, handler = panel->OnMouseDown](auto... event) {
      delivered.pressed = i;
      delivered.pressedSinceMove.insert(i);
      handler(event...);
    };
    panel->OnClick = [&delivered, i, handler = panel->OnClick](auto... event) {
      delivered.clicked = i;
      delivered.clickedSinceMove.insert(i);
      handler(event...);
    };
  }
}

// What must hold after any input at all: exactly the panel that got the last move is lit and every
// other panel rests, but for the red caption of a press and the red background of a click since that
// move; the last press names its month in the heading, or its day on the panel. Returns what is wrong,
// or nothing.
std::string BrokenInvariant(const Delivered& delivered) {
  for (int i = 0; i < 19; i++) {
    const TPanel* panel = Form1->Panels[i];
    const std::string name = "panel " + std::to_string(i);
    const bool lightOnBlue = (i < 12) != (i == delivered.moved);  // a resting month, or a lit day
    const TColor background = delivered.clickedSinceMove.count(i) ? clRed : lightOnBlue ? clBlue : clWhite;
    const TColor caption = delivered.pressedSinceMove.count(i) ? clRed : lightOnBlue ? clWhite : clBlue;
    if (panel->Color != background) return name + ": wrong background";
    if (panel->Font->Color != caption) return name + ": wrong caption colour";

    const bool named = i >= 12 && i == delivered.pressed;
    const std::string text = panel->Caption;
    if (text != (named ? board_texts::DayNames[i - 12] : board_texts::RestingCaptions[i]))
      return name + " shows " + text;
  }
  const int pressed = delivered.pressed;
  const bool month = pressed >= 0 && pressed < 12;
  const std::string heading = Form1->HeadingLabel->Caption;
  const std::string expected = pressed < 0 ? board_texts::HeadingAtStart
                               : month     ? board_texts::MonthNames[pressed]
                                           : board_texts::HeadingForDays;
  if (heading != expected) return "heading " + heading + " after a press of panel " + std::to_string(pressed);
  if (Form1->HeadingLabel->Left != (month ? 130 : 100))
    return "heading at " + std::to_string(Form1->HeadingLabel->Left);
  return {};
}

class StressTest : public ApplicationTest {
 protected:
  ~StressTest() override { delete Form1; }
  static vcl::InputDispatcher& NewBoard() {
    Application->CreateForm(Form1);
    return Form1->Input();
  }
  Pointer pointer{NewBoard()};
};

TEST_F(StressTest, TenThousandRandomPointerEventsKeepTheBoardWhole) {
  Delivered delivered;
  WriteDownEvents(delivered);
  int recordingsAsked = 0;
  winapi::ScopedApiObserver recordings([&](winapi::ApiCall& call) {
    if (call.function == winapi::ApiFunction::FindResourceA) {
      EXPECT_EQ(std::get<std::string>(call.arguments[1]), "NUM_" + std::to_string(delivered.clicked + 1));
      recordingsAsked++;
    }
  });

  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> x(-40, 410), y(-40, 300), action(0, 9), button(0, 2);
  TPoint last{0, 0};
  for (int event = 0; event < 10000; event++) {
    const int kind = action(random);
    const auto pressed = static_cast<TMouseButton>(button(random));
    if (kind < 6) {
      last = {x(random), y(random)};
      pointer.Move(last.X, last.Y);
    } else if (kind < 8) {
      pointer.Down(pressed, last.X, last.Y);
    } else if (kind < 9) {
      pointer.Up(pressed, last.X, last.Y);
    } else {  // a double click where the pointer is
      pointer.Click(last.X, last.Y);
      pointer.Down(mbLeft, last.X, last.Y, true);
      pointer.Up(mbLeft, last.X, last.Y);
    }
    const std::string broken = BrokenInvariant(delivered);
    ASSERT_EQ(broken, "") << "after event " << event;
  }
  EXPECT_GT(recordingsAsked, 20);  // the walk did click panels
}

}  // namespace
