// Prints every text the board can show, one a line, as the program holds them.
#include <cstdio>

#include "Vocabulary.h"

int main() {
  for (const auto* texts : {&MonthNumerals, &MonthNames}) {
    for (const char* text : *texts) std::puts(text);
  }
  for (const auto* texts : {&DayInitials, &DayNames}) {
    for (const char* text : *texts) std::puts(text);
  }
  std::puts(HeadingAtStart);
  std::puts(HeadingForDays);
  return 0;
}
