#pragma once
// The board's texts as the tests expect them, written out rather than taken from the program.

namespace board_texts {

// Every panel's caption at rest: the months' numerals, then the days' initials (Tuesday's and
// Wednesday's the Latin T).
inline const char* const RestingCaptions[19] = {"I",  "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X",
                                                "XI", "XII", "Δ",  "T",  "T", "Π",  "Π",   "Σ",    "Κ"};

inline const char* const DayNames[7] = {"Δευτέρα", "Τρίτη", "Τετάρτη", "Πέμπτη", "Παρασκευή", "Σάββατο", "Κυριακή"};

}  // namespace board_texts
