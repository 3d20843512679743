"""The program's window on a Wayland output of scale 1 goes to one of scale 2 (the first is unplugged, as a
laptop leaves its dock): it follows, drawn at the new scale and not stretched, showing what it showed."""

import os
import sys
import unittest

from desktop import arguments, run
from wayland import WaylandProgram, output_windows, weston

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, PANELS, centre  # noqa: E402

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)
OCTOBER, MONDAY, SUNDAY = 9, 12, 18
# weston's outputs, in its units: the first at 1 where the window opens, the second at 2 beside it, on an X
# screen 1600 pixels wide.
FIRST = (1, 400, 300)
SECOND = (2, 600, 400)


def heading_left(program, scale, shot=None):
    """Where the heading's white letters start, in device pixels."""
    shot = shot or program.screenshot()
    return min(x for y in range(140 * scale, 165 * scale) for x in range(90 * scale, 330 * scale)
               if program.pixel(x, y, shot) == WHITE)


class OutputScaleTest(unittest.TestCase):
    def test_the_window_follows_its_output_to_another_scale(self):
        with weston(1, outputs=[FIRST, SECOND]) as environment:
            # weston opens a window on the output with the pointer.
            run("xdotool", "mousemove", "--sync", "10", "10")
            program = WaylandProgram(ARGS.program, environment, 1, (BOARD_WIDTH, BOARD_HEIGHT))
            self.addCleanup(program.kill)
            # At 1 on the first output (SDL makes the window at the largest scale of all outputs, and
            # learns the window's own once the window is on one).
            left, top, width, height = PANELS[SUNDAY]
            self.assertEqual(program.pixel(left + 3, top + 3), WHITE)
            self.assertEqual(program.pixel(left + width, top + 3), BLUE)
            self.assertEqual([program.pixel(left + 10, top + height - row) for row in (1, 2)], [SHADOW, WHITE])
            program.move(*centre(OCTOBER), output=FIRST[1:])
            program.press()
            program.release()
            shot = program.wait_for_pixel(PANELS[OCTOBER][0] + 2, PANELS[OCTOBER][1] + 2, RED, "October clicked")
            self.assertGreaterEqual(heading_left(program, 1, shot), 130)  # October's name in the heading

            run(ARGS.probe, "close", output_windows()["X1"])
            program.wait_for_board((2 * BOARD_WIDTH, 2 * BOARD_HEIGHT))
            shot = program.screenshot()
            pixel = lambda x, y: program.pixel(x, y, shot)
            # Still October's name, which only a press changes (the pointer, moved by the unplugging, may
            # light another panel), now at twice the size.
            self.assertGreaterEqual(heading_left(program, 2, shot), 260)
            # Monday's shadow two device pixels deep, under its white inside: drawn at 2, not stretched.
            left, top, _, height = (2 * edge for edge in PANELS[MONDAY])
            self.assertEqual(pixel(left + 6, top + 6), WHITE)
            self.assertEqual([pixel(left + 10, top + height - row) for row in (1, 2, 3)], [SHADOW, SHADOW, WHITE])
            mixed = sum(len({pixel(x + i, y + j) for i in (0, 1) for j in (0, 1)}) > 1
                        for y in range(12, 124, 2) for x in range(12, 124, 2))
            self.assertGreater(mixed, 20)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
