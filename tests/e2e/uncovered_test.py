"""Whatever took the window's pixels away, the whole board is painted again: covered by another client's
window and uncovered, hidden and shown again. The virtual X server keeps no window's pixels while they
are out of sight, so what the program does not paint again stays as the cover left it."""

import os
import subprocess
import sys
import unittest

from desktop import Program, arguments, run

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, PANELS, centre  # noqa: E402

OCTOBER = 9
RED = (255, 0, 0)


class UncoveredTest(unittest.TestCase):
    def setUp(self):
        self.program = Program(ARGS.program, ARGS.probe)
        self.addCleanup(self.program.kill)
        # Something to keep: October clicked, and the pointer left off the window.
        self.program.click(*centre(OCTOBER))
        left, top, _, _ = PANELS[OCTOBER]
        self.program.wait_for_pixel(left + 2, top + 2, RED, "October clicked")
        run("xdotool", "mousemove", "0", "0")

    def board(self, shot=None):
        shot = shot or self.program.screenshot()
        return [self.program.pixel(x, y, shot) for y in range(BOARD_HEIGHT) for x in range(BOARD_WIDTH)]

    def assertBoardAsBefore(self, before):
        """The whole board painted again as it was: what was not painted again stays as the cover left it."""
        def check(shot):
            after = self.board(shot)
            for panel, (left, top, width, height) in enumerate(PANELS):
                changed = sum(before[y * BOARD_WIDTH + x] != after[y * BOARD_WIDTH + x]
                              for y in range(top, top + height) for x in range(left, left + width))
                self.assertEqual(changed, 0, "pixels of panel %d changed" % panel)
            self.assertEqual(sum(b != a for b, a in zip(before, after)), 0, "pixels of the form changed")
        self.program.wait_until(check, "the board painted again")

    def test_covered_by_another_window_and_uncovered(self):
        program = self.program
        before = self.board()
        subprocess.run([ARGS.probe, "cover", str(program.left - 10), str(program.top - 10),
                        str(BOARD_WIDTH + 20), str(BOARD_HEIGHT + 20), "300"], check=True)
        self.assertBoardAsBefore(before)

    def test_hidden_and_shown_again(self):
        program = self.program
        before = self.board()
        run("xdotool", "windowunmap", "--sync", program.window)
        run("xdotool", "windowmap", "--sync", program.window)
        self.assertBoardAsBefore(before)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
