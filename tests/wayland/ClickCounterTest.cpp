// Which presses make a double click on Wayland, where the program counts them itself.

#include <gtest/gtest.h>

#include <vector>

#include "wayland/ClickCounter.h"

namespace {

struct Press {
  TMouseButton button;
  std::uint32_t timeMs;
  double x;
  double y;
};

// counts[i] is the click count expected back for presses[i], so both lists have the same length.
struct Series {
  const char* name;
  std::vector<Press> presses;
  std::vector<int> counts;
};

class ClickCounterTest : public testing::TestWithParam<Series> {};

TEST_P(ClickCounterTest, CountsTheSeries) {
  wayland::ClickCounter counter;
  std::vector<int> counts;
  for (const Press& press : GetParam().presses) counts.push_back(counter.Press(press.button, press.timeMs, press.x, press.y));
  EXPECT_EQ(counts, GetParam().counts);
}

// Both limits are pinned from each side: a gap of 500 ms continues the series and 501 ms starts a
// new one; a move of 4 along both axes continues it and 4.5 along one does not. The gap runs from
// the previous press, as 1900 still counts although it is 900 ms after the first. Across the wrap,
// unsigned subtraction gives 0x40 - 0xFFFFFF00 = 0x140, or 320 ms.
INSTANTIATE_TEST_SUITE_P(
    Presses, ClickCounterTest,
    testing::Values(
        Series{"QuickAndStill", {{mbLeft, 1000, 10, 10}, {mbLeft, 1500, 10, 10}, {mbLeft, 1900, 10, 10}}, {1, 2, 3}},
        Series{"TooSlow", {{mbLeft, 1000, 10, 10}, {mbLeft, 1501, 10, 10}}, {1, 1}},
        Series{"MovedTooFar", {{mbLeft, 1000, 10, 10}, {mbLeft, 1100, 14, 14}, {mbLeft, 1200, 18.5, 14}}, {1, 2, 1}},
        Series{"AnotherButton", {{mbLeft, 1000, 10, 10}, {mbRight, 1100, 10, 10}, {mbRight, 1200, 10, 10}}, {1, 1, 2}},
        Series{"AcrossTheClocksWrap", {{mbLeft, 0xFFFFFF00u, 10, 10}, {mbLeft, 0x40, 10, 10}}, {1, 2}}),
    [](const testing::TestParamInfo<Series>& info) { return std::string(info.param.name); });

// Without the Reset, this second press, 100 ms later on the same spot, would count as 2.
TEST(ClickCounterResetTest, StartsANewSeries) {
  wayland::ClickCounter counter;
  counter.Press(mbLeft, 1000, 10, 10);
  counter.Reset();
  EXPECT_EQ(counter.Press(mbLeft, 1100, 10, 10), 1);
}

}  // namespace
