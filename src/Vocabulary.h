#pragma once
// Every text of the board. Panel indices 0..11 are the months January to December, 12..18 the days
// Monday to Sunday; one index decides what a panel shows and says.

#include <array>

constexpr int MonthCount = 12;
constexpr int DayCount = 7;
constexpr int PanelCount = MonthCount + DayCount;
constexpr int FirstDayPanel = MonthCount;

extern const std::array<const char*, MonthCount> MonthNumerals;
extern const std::array<const char*, MonthCount> MonthNames;
extern const std::array<const char*, DayCount> DayNames;
// One letter each. Tuesday's and Wednesday's are the Latin capital T, which looks the same as the
// Greek capital tau their names begin with.
extern const std::array<const char*, DayCount> DayInitials;

// The heading as the board starts, and after a day was pressed.
extern const char* const HeadingAtStart;
extern const char* const HeadingForDays;
