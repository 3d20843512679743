#pragma once
// The board's texts as the tests expect them, written out rather than taken from the program, so that
// a misspelt word in the program cannot pass.

namespace board_texts {

// Every panel's caption at rest: the months' numerals, then the days' initials (Tuesday's and
// Wednesday's the Latin T).
inline const char* const RestingCaptions[19] = {"I",  "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X",
                                                "XI", "XII", "Δ",  "T",  "T", "Π",  "Π",   "Σ",    "Κ"};

inline const char* const MonthNames[12] = {"Ιανουάριος", "Φεβρουάριος", "Μάρτιος",     "Απρίλιος",
                                           "Μάιος",      "Ιούνιος",     "Ιούλιος",     "Αύγουστος",
                                           "Σεπτέμβριος", "Οκτώβριος",  "Νοέμβριος",   "Δεκέμβριος"};

inline const char* const DayNames[7] = {"Δευτέρα", "Τρίτη", "Τετάρτη", "Πέμπτη", "Παρασκευή", "Σάββατο", "Κυριακή"};

// The heading as the board starts, and once a day was pressed.
inline const char* const HeadingAtStart = "Ημέρες της εβδομάδας";
inline const char* const HeadingForDays = "Ημέρες της εβδομάδας:";

}  // namespace board_texts
