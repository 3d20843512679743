#pragma once
// Where the board's nineteen panels sit in the window's client area, for the programs that draw the board
// and the probe that points at it: the twelve months in two rows of six, then the seven days in a row of
// three and a row of four.

namespace bench {

struct PanelBox {
  int x, y, width, height;
};

inline constexpr int kPanelCount = 19;
inline constexpr int kFirstDayPanel = 12;

inline constexpr PanelBox kPanels[kPanelCount] = {
    {5, 5, 58, 58},    {65, 5, 58, 58},    {125, 5, 58, 58},   {185, 5, 58, 58},   {245, 5, 58, 58},
    {305, 5, 58, 58},  {5, 65, 58, 58},    {65, 65, 58, 58},   {125, 65, 58, 58},  {185, 65, 58, 58},
    {245, 65, 58, 58}, {305, 65, 58, 58},  {45, 180, 87, 29},  {135, 180, 87, 29}, {225, 180, 87, 29},
    {5, 225, 87, 29},  {95, 225, 87, 29},  {185, 225, 87, 29}, {275, 225, 87, 29},
};

}  // namespace bench
