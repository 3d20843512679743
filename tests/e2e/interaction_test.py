"""Pointing, pressing and clicking the board with a real pointer, hearing through SDL's disk audio driver."""

import os
import sys
import unittest

from desktop import Program, arguments, assert_played_once, assert_silent

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import PANELS, centre  # noqa: E402

BLUE, WHITE, RED = (0, 0, 255), (255, 255, 255), (255, 0, 0)


def near_corner(panel):
    """A point two pixels inside a panel's top left corner: inside the bevel, clear of the caption."""
    left, top, _, _ = PANELS[panel]
    return left + 2, top + 2


class InteractionTest(unittest.TestCase):
    def setUp(self):
        self.program = Program(ARGS.program, ARGS.probe)

    def tearDown(self):
        self.program.kill()

    def colours_inside(self, panel, shot):
        left, top, width, height = PANELS[panel]
        return [self.program.pixel(x, y, shot) for y in range(top + 1, top + height - 1)
                for x in range(left + 1, left + width - 1)]

    def red_span(self, panel, shot):
        """How wide the red text on a panel is: a day's full name spans most of the panel, an initial
        not a fifth of it."""
        left, top, width, height = PANELS[panel]
        red = [x for y in range(top + 1, top + height - 1) for x in range(left + 1, left + width - 1)
               if self.program.pixel(x, y, shot) == RED]
        return max(red) - min(red) + 1 if red else 0

    def assertPlayedOnce(self, name):
        assert_played_once(self, self.program.wait_for_whole(name), name)

    def assertPlayedOnceIn(self, sound, name):
        assert_played_once(self, sound, name)

    def played_before_a_click(self, panel):
        """What was played before a click on `panel`, clicked to show that all earlier input has had its
        effect: its word starts after whatever that input played."""
        self.program.click(*centre(panel))
        return self.program.played_before("NUM_%d" % (panel + 1))

    def heading(self, shot):
        """The heading's letters: where its white pixels are."""
        return {(x, y) for y in range(140, 165) for x in range(90, 330) if self.program.pixel(x, y, shot) == WHITE}

    def test_a_chord_on_october_leaves_the_next_click_to_march(self):
        program = self.program
        program.move(*centre(2))
        program.press()
        shot = program.wait_until(lambda shot: self.assertGreater(self.colours_inside(2, shot).count(RED), 20),
                                  "March pressed")
        march = self.heading(shot)  # March's name
        program.move(*centre(9))
        program.release()  # away from March: no click, no word

        program.press(1)
        program.press(3)
        program.release(1)
        program.release(3)
        program.wait_until(lambda shot: self.assertTrue(self.heading(shot) != march, "March's name still shown"),
                           "October's name shown")

        program.click(*centre(2))

        def march_clicked(shot):
            self.assertTrue(self.heading(shot) == march, "March's name is not shown")
            self.assertEqual(program.pixel(*near_corner(2), shot), RED)  # March clicked
        shot = program.wait_until(march_clicked, "March clicked, its name in the heading")
        self.assertEqual(program.pixel(*near_corner(9), shot), BLUE)  # October rests
        self.assertPlayedOnce("NUM_3")

    def test_hover_press_and_click_a_month(self):
        program = self.program
        program.move(*centre(9))
        def lit(shot):
            self.assertEqual(program.pixel(*near_corner(9), shot), WHITE)
            self.assertGreater(self.colours_inside(9, shot).count(BLUE), 20)
        program.wait_until(lit, "October lit")

        program.press()
        def pressed(shot):
            self.assertGreater(self.colours_inside(9, shot).count(RED), 20)  # the numeral turns red
            heading = [(x, y) for y in range(140, 165) for x in range(90, 330) if program.pixel(x, y, shot) == WHITE]
            self.assertTrue(heading)
            self.assertGreaterEqual(min(x for x, _ in heading), 130)  # the month's name starts at 130
        program.wait_until(pressed, "October pressed, its name in the heading")

        program.release()
        program.wait_for_pixel(*near_corner(9), RED)
        self.assertPlayedOnce("NUM_10")

    def test_press_a_day_shows_its_full_name(self):
        program = self.program
        program.move(*centre(16))
        program.press()
        def pressed(shot):
            self.assertEqual(program.pixel(*near_corner(16), shot), BLUE)  # hover colours under the red name
            self.assertGreater(self.colours_inside(16, shot).count(RED), 60)
            self.assertGreater(self.red_span(16, shot), PANELS[16][2] // 2)  # "Παρασκευή", not "Π"
        program.wait_until(pressed, "Friday's full name in red")
        program.release()
        program.wait_for_pixel(*near_corner(16), RED)
        self.assertPlayedOnce("NUM_17")

    def test_release_outside_does_nothing(self):
        program = self.program
        program.move(*centre(4))
        program.press()
        program.move(*centre(5))
        program.release()
        # The right button pressed on June, then, turns its numeral red, and leaves its colour as the
        # release left it: not a clicked panel's.
        program.press(3)
        shot = program.wait_until(lambda shot: self.assertGreater(self.colours_inside(5, shot).count(RED), 20),
                                  "June pressed by the right button")
        self.assertNotIn(RED, [program.pixel(*near_corner(4), shot), program.pixel(*near_corner(5), shot)])
        program.release(3)
        assert_silent(self, self.played_before_a_click(6))

    def test_double_click_plays_once(self):
        program = self.program
        program.click(*centre(3), repeat=2)
        program.wait_for_pixel(*near_corner(3), RED)
        self.assertPlayedOnce("NUM_4")
        # Not started again later either: still once when a later click's word comes.
        self.assertPlayedOnceIn(self.played_before_a_click(7), "NUM_4")

    def test_right_button_plays_nothing(self):
        program = self.program
        program.click(*centre(12), button=3)
        def pressed(shot):
            self.assertGreater(self.colours_inside(12, shot).count(RED), 30)
            self.assertGreater(self.red_span(12, shot), PANELS[12][2] // 2)  # pressed: "Δευτέρα" in red, not "Δ"
        shot = program.wait_until(pressed, "Monday pressed by the right button")
        self.assertNotEqual(program.pixel(*near_corner(12), shot), RED)
        assert_silent(self, self.played_before_a_click(0))


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
