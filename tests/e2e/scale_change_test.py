"""The desktop's scale set anew while the program runs (desktop settings write Xft.dpi into the X resources):
the window follows at once, larger or smaller, drawn at the new scale and showing what it showed."""

import os
import subprocess
import sys
import time
import unittest

from desktop import Program, arguments, run

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, PANELS, centre  # noqa: E402

WHITE, RED, SHADOW = (255, 255, 255), (255, 0, 0), (128, 128, 128)
OCTOBER, MONDAY = 9, 12


def set_resolution(dpi):
    subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: %d\n" % dpi, text=True, check=True)


def heading_left(program, scale, shot):
    """Where the heading's white letters start, in device pixels; 0 where it has none."""
    return min((x for y in range(140 * scale, 165 * scale) for x in range(90 * scale, 330 * scale)
                if program.pixel(x, y, shot) == WHITE), default=0)


class ScaleChangeTest(unittest.TestCase):
    def wait_for_size(self, program, width, height):
        deadline = time.monotonic() + 5
        while True:
            geometry = run("xwininfo", "-id", program.window)
            size = (int(geometry.split("Width:")[1].split()[0]), int(geometry.split("Height:")[1].split()[0]))
            if size == (width, height):
                break
            self.assertLess(time.monotonic(), deadline, "the window is %d x %d" % size)
            time.sleep(0.05)

    def test_the_window_follows_the_desktops_new_scale(self):
        set_resolution(96)
        self.addCleanup(set_resolution, 96)
        program = Program(ARGS.program, ARGS.probe)
        self.addCleanup(program.kill)
        program.click(*centre(OCTOBER))
        program.wait_for_pixel(PANELS[OCTOBER][0] + 2, PANELS[OCTOBER][1] + 2, RED, "October clicked")
        run("xdotool", "mousemove", "0", "0")  # off the window, which keeps what the click showed

        set_resolution(192)
        self.wait_for_size(program, 2 * BOARD_WIDTH, 2 * BOARD_HEIGHT)

        def at_2(shot):
            pixel = lambda x, y: program.pixel(x, y, shot)
            left, top, _, _ = (2 * edge for edge in PANELS[OCTOBER])
            self.assertEqual(pixel(left + 4, top + 4), RED)  # October still clicked
            self.assertGreaterEqual(heading_left(program, 2, shot), 260)  # and its name in the heading
            # Drawn at 2, not stretched: Monday's shadow two pixels deep, the numerals' edges not in 2 x 2 blocks.
            left, top, _, height = (2 * edge for edge in PANELS[MONDAY])
            self.assertEqual([pixel(left + 10, top + height - row) for row in (1, 2, 3)], [SHADOW, SHADOW, WHITE])
            mixed = sum(len({pixel(x + i, y + j) for i in (0, 1) for j in (0, 1)}) > 1
                        for y in range(12, 124, 2) for x in range(12, 124, 2))
            self.assertGreater(mixed, 20)
        program.wait_until(at_2, "the board painted at 2")

        set_resolution(96)
        self.wait_for_size(program, BOARD_WIDTH, BOARD_HEIGHT)

        def at_1(shot):
            self.assertEqual(program.pixel(PANELS[OCTOBER][0] + 2, PANELS[OCTOBER][1] + 2, shot), RED)
            self.assertGreaterEqual(heading_left(program, 1, shot), 130)
        program.wait_until(at_1, "the board painted at 1 again")

if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
