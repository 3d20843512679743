#include <gtest/gtest.h>

#include <string>

#include "Unit1.h"

namespace {

// Opens the form's text helpers to the test; they keep no state, so no form is needed.
struct Texts : TForm1 {
  using TForm1::HeadingText;
  using TForm1::MonthNumeral;
};

TEST(VocabularyTest, MonthNumeralIsEmptyOutsideTheMonths) {
  const std::pair<int, std::string> cases[] = {
      {0, "I"}, {3, "IV"}, {7, "VIII"}, {8, "IX"}, {11, "XII"}, {12, ""}, {18, ""}, {-1, ""}, {1000, ""},
  };
  for (const auto& [index, numeral] : cases) EXPECT_EQ(Texts::MonthNumeral(index), numeral) << index;
}

TEST(VocabularyTest, HeadingTextNamesTheMonthOrTheDaysWithColon) {
  const std::pair<int, std::string> cases[] = {
      {0, "Ιανουάριος"},
      {1, "Φεβρουάριος"},
      {8, "Σεπτέμβριος"},
      {9, "Οκτώβριος"},
      {11, "Δεκέμβριος"},
      {12, "Ημέρες της εβδομάδας:"},
      {18, "Ημέρες της εβδομάδας:"},
      {-1, "Ημέρες της εβδομάδας:"},
  };
  for (const auto& [index, heading] : cases) EXPECT_EQ(Texts::HeadingText(index), heading) << index;
}

}  // namespace
