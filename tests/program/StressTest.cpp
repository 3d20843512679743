#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "ApplicationFixture.h"
#include "RestingBoard.h"
#include "Unit1.h"
#include "winapi/ApiObserver.h"

namespace {

const std::set<std::string> monthNames = {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος",     "Απρίλιος",
                                          "Μάιος",      "Ιούνιος",     "Ιούλιος",     "Αύγουστος",
                                          "Σεπτέμβριος", "Οκτώβριος",  "Νοέμβριος",   "Δεκέμβριος"};

// What must hold after any input at all; returns what is wrong, or nothing.
std::string BrokenInvariant() {
  const std::set<TColor> colours = {clBlue, clWhite, clRed};
  int fullNames = 0;
  for (int i = 0; i < 19; i++) {
    const TPanel* panel = Form1->Panels[i];
    const TColor background = panel->Color;
    const TColor caption = panel->Font->Color;
    if (!colours.count(background) || !colours.count(caption)) return "panel " + std::to_string(i) + ": odd colour";
    if (background == caption && background != clRed) return "panel " + std::to_string(i) + ": unreadable";
    const std::string text = panel->Caption;
    if (i < 12) {
      if (text != board_texts::RestingCaptions[i]) return "month " + std::to_string(i) + " shows " + text;
    } else if (text == board_texts::DayNames[i - 12]) {
      fullNames++;
    } else if (text != board_texts::RestingCaptions[i]) {
      return "day " + std::to_string(i) + " shows " + text;
    }
  }
  if (fullNames > 1) return "more than one day named";
  const std::string heading = Form1->HeadingLabel->Caption;
  const int left = Form1->HeadingLabel->Left;
  if (heading == "Ημέρες της εβδομάδας" || heading == "Ημέρες της εβδομάδας:") {
    if (left != 100) return "days heading at " + std::to_string(left);
  } else if (!monthNames.count(heading) || left != 130) {
    return "heading " + heading + " at " + std::to_string(left);
  }
  return {};
}

class StressTest : public ApplicationTest {
 protected:
  void SetUp() override { Application->CreateForm(Form1); }
  void TearDown() override { delete Form1; }
};

TEST_F(StressTest, TenThousandRandomPointerEventsKeepTheBoardWhole) {
  int recordingsAsked = 0;
  winapi::ScopedApiObserver recordings([&](winapi::ApiCall& call) {
    if (call.function == winapi::ApiFunction::FindResourceA) {
      const std::string name = std::get<std::string>(call.arguments[1]);
      const int number = std::stoi(name.substr(4));
      EXPECT_EQ(name, "NUM_" + std::to_string(number));
      EXPECT_TRUE(number >= 1 && number <= 19) << name;
      recordingsAsked++;
    }
  });

  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> x(-40, 410), y(-40, 300), action(0, 9), button(0, 2);
  vcl::InputDispatcher& input = Form1->Input();
  TPoint last{0, 0};
  for (int event = 0; event < 10000; event++) {
    const int kind = action(random);
    const auto pressed = static_cast<TMouseButton>(button(random));
    if (kind < 6) {
      last = {x(random), y(random)};
      input.MouseMove(last.X, last.Y);
    } else if (kind < 8) {
      input.MouseDown(pressed, last.X, last.Y, false);
    } else if (kind < 9) {
      input.MouseUp(pressed, last.X, last.Y);
    } else {  // a double click where the pointer is
      input.MouseDown(mbLeft, last.X, last.Y, false);
      input.MouseUp(mbLeft, last.X, last.Y);
      input.MouseDown(mbLeft, last.X, last.Y, true);
      input.MouseUp(mbLeft, last.X, last.Y);
    }
    const std::string broken = BrokenInvariant();
    ASSERT_EQ(broken, "") << "after event " << event;
  }
  EXPECT_GT(recordingsAsked, 20);  // the walk did click panels
}

}  // namespace
