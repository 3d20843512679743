"""Where the board's panels sit, in its design pixels (the window's client area at 96 pixels per inch): the
one table that the test helpers point, press and look by, and that the bench's programs draw and point by
(bench/write_panels_header.py turns it into their C++ header); and where a design pixel's edge falls on a
device of a larger scale."""

import math

BOARD_WIDTH, BOARD_HEIGHT = 369, 266

# Panels 0 to 11 are the months, January first; from here on the days, Monday first.
FIRST_DAY = 12

# (left, top, width, height) of the nineteen panels: the twelve months in two rows of six, then the seven
# days in a row of three and a row of four.
PANELS = ((5, 5, 58, 58), (65, 5, 58, 58), (125, 5, 58, 58), (185, 5, 58, 58), (245, 5, 58, 58),
          (305, 5, 58, 58), (5, 65, 58, 58), (65, 65, 58, 58), (125, 65, 58, 58), (185, 65, 58, 58),
          (245, 65, 58, 58), (305, 65, 58, 58),
          (45, 180, 87, 29), (135, 180, 87, 29), (225, 180, 87, 29),
          (5, 225, 87, 29), (95, 225, 87, 29), (185, 225, 87, 29), (275, 225, 87, 29))


def centre(panel):
    """The middle of a panel, in whole pixels."""
    left, top, width, height = PANELS[panel]
    return left + width // 2, top + height // 2


def to_device(design, scale):
    """A design coordinate in device pixels at `scale` device pixels a design pixel, rounded half up as the
    layer rounds every edge."""
    return math.floor(design * (scale * 96) / 96 + 0.5)
