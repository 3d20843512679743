"""Every caption of the board whole inside its panel's bevel, in a Wine prefix with the fonts of a stock
Windows: no replacement for Arial Narrow, which only office suites bring, so the numerals and the days
are in whatever font GDI's font mapper picks instead. Each month and each day is pressed in turn: the
numerals and the initials at rest and lit, every day's full name, and the heading with every month's
name and the days' line."""

import os
import sys
import unittest

from wine_desktop import BLUE, Screenshot, WineProgram, arguments

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "support"))
from board_geometry import BOARD_WIDTH, FIRST_DAY, PANELS, centre  # noqa: E402

WHITE, SHADOW, RED = (255, 255, 255), (128, 128, 128), (255, 0, 0)
MONTHS, DAYS = range(FIRST_DAY), range(FIRST_DAY, len(PANELS))

# The heading's band: between the second row of months and the first row of days, the window's width.
HEADING = (0, 123, BOARD_WIDTH, 180 - 123)


def ring(left, top, width, height):
    """The pixels on the edge of a box."""
    return ({(x, y) for x in range(left, left + width) for y in (top, top + height - 1)} |
            {(x, y) for y in range(top, top + height) for x in (left, left + width - 1)})


class CaptionsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = WineProgram(ARGS)

    @classmethod
    def tearDownClass(cls):
        cls.program.kill()

    def pixel(self, shot, x, y):
        return shot.at(self.program.left + x, self.program.top + y)

    def ink(self, shot, left, top, width, height, background):
        """The pixels of a box that are not its background: its text, anti-aliasing included."""
        return [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                if self.pixel(shot, x, y) != background]

    def assertCaptionInsideTheBevel(self, shot, panel, full_name=False):
        left, top, width, height = PANELS[panel]
        with self.subTest(panel=panel, full_name=full_name):
            # The raised bevel is whole: light at the top and left, dark at the bottom and right.
            bevel = {(x, top): WHITE for x in range(left, left + width - 1)}
            bevel.update({(left, y): WHITE for y in range(top, top + height - 1)})
            bevel.update({(left + width - 1, y): SHADOW for y in range(top, top + height)})
            bevel.update({(x, top + height - 1): SHADOW for x in range(left, left + width)})
            self.assertEqual({at: self.pixel(shot, *at) for at in bevel}, bevel)
            # No caption pixel reaches the bevel's inner edge: nothing was cut off there.
            background = self.pixel(shot, left + 1, top + 1)
            inside = (left + 1, top + 1, width - 2, height - 2)
            self.assertEqual([at for at in ring(*inside) if self.pixel(shot, *at) != background], [])
            # The caption is there, and a full name spans most of the panel: scaled, not clipped.
            ink = self.ink(shot, *inside, background)
            self.assertGreater(len(ink), 20)
            if full_name:
                self.assertGreater(max(x for x, _ in ink) - min(x for x, _ in ink), width // 2)

    def assertHeadingWhole(self, shot, heading):
        with self.subTest(heading=heading):
            ink = self.ink(shot, *HEADING, BLUE)
            self.assertGreater(len(ink), 300)  # bold letters, not hairlines
            self.assertEqual([at for at in ring(*HEADING) if self.pixel(shot, *at) != BLUE], [])

    def press(self, panel):
        """The screen while the panel is held down: once its caption has turned red (the whole board is
        painted from one buffer, so the heading with it)."""
        left, top, width, height = PANELS[panel]

        def caption_red(shot):
            red = sum(self.pixel(shot, x, y) == RED for y in range(top + 1, top + height - 1)
                      for x in range(left + 1, left + width - 1))
            self.assertGreater(red, 10, "red pixels in panel %d" % panel)
        self.program.move(*centre(panel))
        self.program.press()
        shot = self.program.wait_until(caption_red, "panel %d pressed" % panel)
        self.program.release()
        return shot

    def test_every_caption_at_rest(self):
        shot = Screenshot()
        for panel in (*MONTHS, *DAYS):
            self.assertCaptionInsideTheBevel(shot, panel)
        self.assertHeadingWhole(shot, "at rest")

    def test_every_month_pressed_and_its_name_in_the_heading(self):
        for month in MONTHS:
            shot = self.press(month)
            self.assertCaptionInsideTheBevel(shot, month)
            self.assertHeadingWhole(shot, month)

    def test_every_days_full_name_pressed(self):
        for day in DAYS:
            shot = self.press(day)
            self.assertCaptionInsideTheBevel(shot, day, full_name=True)
            for other in DAYS:
                if other != day:
                    self.assertCaptionInsideTheBevel(shot, other)
            self.assertHeadingWhole(shot, day)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
