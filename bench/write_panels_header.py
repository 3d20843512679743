"""Writes Panels.h, the board's panels for the bench's C++ programs, from the table the tests use, so that the
floor draws and the probe points where the tests look.

Usage: write_panels_header.py OUTPUT"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from board_geometry import FIRST_DAY, PANELS  # noqa: E402

HEADER = """\
#pragma once
// Where the board's nineteen panels sit in the window's client area, for the programs that draw the board
// and the probe that points at it: the twelve months, then the seven days. Written at build time from
// tests/support/board_geometry.py.

namespace bench {{

struct PanelBox {{
  int x, y, width, height;
}};

inline constexpr int kPanelCount = {count};
inline constexpr int kFirstDayPanel = {first_day};

inline constexpr PanelBox kPanels[kPanelCount] = {{
{rows}
}};

}}  // namespace bench
"""


def main(output):
    rows = "\n".join("    {%d, %d, %d, %d}," % panel for panel in PANELS)
    with open(output, "w", encoding="utf-8") as header:
        header.write(HEADER.format(count=len(PANELS), first_day=FIRST_DAY, rows=rows))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
