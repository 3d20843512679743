/*
 * Holds the board's fixed texts; the month arrays are indexed by panel index, the day arrays by
 * panel index minus FirstDayPanel.
 */
#include "Vocabulary.h"

const std::array<const char*, MonthCount> MonthNumerals = {
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII",
};

const std::array<const char*, MonthCount> MonthNames = {
    "Ιανουάριος", "Φεβρουάριος", "Μάρτιος",     "Απρίλιος",  "Μάιος",     "Ιούνιος",
    "Ιούλιος",    "Αύγουστος",   "Σεπτέμβριος", "Οκτώβριος", "Νοέμβριος", "Δεκέμβριος",
};

const std::array<const char*, DayCount> DayNames = {
    "Δευτέρα", "Τρίτη", "Τετάρτη", "Πέμπτη", "Παρασκευή", "Σάββατο", "Κυριακή",
};

// Must keep the order of DayNames, since a day panel switches between both arrays at one index.
const std::array<const char*, DayCount> DayInitials = {
    "Δ", "T", "T", "Π", "Π", "Σ", "Κ",
};

const char* const HeadingAtStart = "Ημέρες της εβδομάδας";
const char* const HeadingForDays = "Ημέρες της εβδομάδας:";
