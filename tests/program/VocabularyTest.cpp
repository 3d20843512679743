/*
 * Checks the form's two static text helpers, which turn a panel index into a Roman numeral or a
 * heading, at the edges of the month range 0 to 11 and beyond it.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoardTexts.h"
#include "Unit1.h"

namespace {

// Opens the form's text helpers to the test; they keep no state, so no form is needed.
struct Texts : TForm1 {
  using TForm1::HeadingText;
  using TForm1::MonthNumeral;
};

TEST(VocabularyTest, MonthNumeralIsEmptyOutsideTheMonths) {
  // The numeral is one ahead of the index: 3 gives IV.
  const std::pair<int, std::string> cases[] = {
      {0, "I"}, {3, "IV"}, {7, "VIII"}, {8, "IX"}, {11, "XII"}, {12, ""}, {18, ""}, {-1, ""}, {1000, ""},
  };
  for (const auto& [index, numeral] : cases) EXPECT_EQ(Texts::MonthNumeral(index), numeral) << index;
}

TEST(VocabularyTest, HeadingTextNamesTheMonthOrTheDaysWithColon) {
  using board_texts::HeadingForDays;
  using board_texts::MonthNames;
  // Everything that is not a month, even -1, gets the days' heading.
  const std::pair<int, std::string> cases[] = {
      {0, MonthNames[0]},   {1, MonthNames[1]},   {8, MonthNames[8]},   {9, MonthNames[9]},
      {11, MonthNames[11]}, {12, HeadingForDays}, {18, HeadingForDays}, {-1, HeadingForDays},
  };
  for (const auto& [index, heading] : cases) EXPECT_EQ(Texts::HeadingText(index), heading) << index;
}

}  // namespace
