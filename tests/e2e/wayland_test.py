"""The program as a native Wayland client of weston at an output scale of 1 or 2: its window with libdecor's
title bar, the board drawn at the output's scale (bevels on device pixels, captions at their scaled pixel
heights, not stretched), pointing, pressing and clicking with the word played, covered and uncovered by
another client, and closed from the title bar's close box."""

import argparse
import os
import subprocess
import sys
import time
import unittest

from desktop import assert_played_once
from wayland import WaylandProgram, weston

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, PANELS, centre  # noqa: E402

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)
JANUARY, OCTOBER, MONDAY, FRIDAY = 0, 9, 12, 16


def caption_rows(program, shot, panel, colour):
    """The rows of a panel's inside, in device pixels, that hold any pixel of the caption's colour."""
    s = program.scale
    left, top, width, height = PANELS[panel]
    return [y for y in range((top + 1) * s, (top + height - 1) * s)
            if any(program.pixel(x, y, shot) == colour for x in range((left + 1) * s, (left + width - 1) * s))]


class WaylandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = weston(ARGS.scale)
        cls.environment = cls.server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)

    def setUp(self):
        s = ARGS.scale
        self.program = WaylandProgram(ARGS.program, self.environment, s, (BOARD_WIDTH * s, BOARD_HEIGHT * s))
        self.addCleanup(self.program.kill)

    def at(self, panel, dx, dy):
        """A device point `dx`, `dy` design units inside a panel's top left corner."""
        left, top, _, _ = PANELS[panel]
        return (left + dx) * ARGS.scale, (top + dy) * ARGS.scale

    def middle(self, panel):
        return tuple(v * ARGS.scale for v in centre(panel))

    def assertPlayedOnce(self, name):
        assert_played_once(self, self.program.wait_for_whole(name), name)

    def test_a_wayland_window_with_its_title_and_a_title_bar(self):
        program, s = self.program, ARGS.scale
        protocol = program.protocol()
        self.assertIn('xdg_toplevel@', protocol)  # a Wayland client of its own, not through XWayland
        self.assertRegex(protocol, r'xdg_toplevel@\d+\.set_title\("Kordevan"\)')
        self.assertNotIn('set_title("Form1")', protocol)
        shot = program.screenshot()
        # libdecor's bar over the board: dark, with the title's letters in its middle, white while the window
        # has the focus and grey while it has not.
        bar = [shot.at(x, program.top - 12 * s) for x in range(program.left, program.right)]
        self.assertGreater(sum(max(p) < 80 for p in bar), len(bar) // 2)
        self.assertTrue(any(min(p) > 60 for p in bar[len(bar) // 3:2 * len(bar) // 3]))

    def test_the_board_at_the_outputs_scale(self):
        program, s = self.program, ARGS.scale
        shot = program.screenshot()
        pixel = lambda x, y: program.pixel(x, y, shot)
        # Monday's panel: its white inside, the blue form beside it, its shadow s pixels deep.
        left, top, width, height = (s * edge for edge in PANELS[MONDAY])
        self.assertEqual(pixel(left + 3 * s, top + 3 * s), WHITE)
        self.assertEqual(pixel(left - 1, top + 3 * s), BLUE)
        for row in range(1, s + 1):
            self.assertEqual(pixel(left + 5 * s, top + height - row), SHADOW)
        self.assertNotEqual(pixel(left + 5 * s, top + height - s - 1), SHADOW)
        # January's light top edge, s pixels high, on the blue.
        left, top, _, _ = (s * edge for edge in PANELS[JANUARY])
        for row in range(s):
            self.assertEqual(pixel(left + 5 * s, top + row), WHITE)
        self.assertEqual(pixel(left + 5 * s, top + s), BLUE)
        # The numeral I of 26 points: 35 pixels high at 1, 70 at 2, so its letter stands about 25 s rows.
        rows = caption_rows(program, shot, JANUARY, WHITE)
        self.assertAlmostEqual(rows[-1] - rows[0] + 1, 25 * s, delta=1 + s)
        # Drawn at that size, not stretched: stretched pixels would come in uniform s x s blocks.
        if s > 1:
            mixed = 0
            for y in range(12, 124, s):
                for x in range(12, 124, s):
                    mixed += len({pixel(x + i, y + j) for i in range(s) for j in range(s)}) > 1
            self.assertGreater(mixed, 20)

    def test_hover_press_and_click_a_month(self):
        program, s = self.program, ARGS.scale
        program.move(*self.middle(OCTOBER))
        program.wait_for_pixel(*self.at(OCTOBER, 2, 2), WHITE, "October lit")
        program.press()

        def pressed(shot):
            self.assertTrue(caption_rows(program, shot, OCTOBER, RED), "no red")  # the numeral turns red
            heading = [x for y in range(140 * s, 165 * s, s) for x in range(90 * s, 330 * s)
                       if program.pixel(x, y, shot) == WHITE]
            self.assertGreaterEqual(min(heading, default=0), 130 * s)  # the month's name starts at 130
        program.wait_until(pressed, "October pressed, its name in the heading")
        program.release()
        program.wait_for_pixel(*self.at(OCTOBER, 2, 2), RED, "October clicked")
        self.assertPlayedOnce("NUM_10")

    def test_press_a_day_shows_its_full_name(self):
        program, s = self.program, ARGS.scale
        program.move(*self.middle(FRIDAY))
        program.press()
        left, top, width, height = PANELS[FRIDAY]

        def full_name(shot):
            red = [x for y in range((top + 1) * s, (top + height - 1) * s)
                   for x in range((left + 1) * s, (left + width - 1) * s) if program.pixel(x, y, shot) == RED]
            self.assertGreater(max(red, default=0) - min(red, default=0), width * s // 2)  # "Παρασκευή", not "Π"
        program.wait_until(full_name, "Friday's full name in red")
        program.release()
        program.wait_for_pixel(*self.at(FRIDAY, 2, 2), RED, "Friday clicked")
        self.assertPlayedOnce("NUM_17")

    def test_covered_and_uncovered_the_whole_board_comes_back(self):
        program = self.program
        program.move(*self.middle(OCTOBER))
        program.press()
        program.release()
        program.wait_for_pixel(*self.at(OCTOBER, 2, 2), RED, "October clicked")
        program.move_to_screen(5, program.bottom + 40)  # off the board, which keeps what the click showed
        before = program.still_screenshot()
        cover = subprocess.Popen(["weston-simple-egl", "-f", "-o"], env=self.environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 10
            while program.pixel(2, 2) == BLUE:
                self.assertLess(time.monotonic(), deadline, "the other client never covered the board")
                time.sleep(0.1)
        finally:
            cover.terminate()
            cover.wait(5)
        after = program.still_screenshot()
        width, height = program.right - program.left, program.bottom - program.top
        changed = [(x, y) for y in range(height) for x in range(width)
                   if program.pixel(x, y, before) != program.pixel(x, y, after)]
        self.assertEqual(changed[:5], [])

    def test_a_failure_says_what_failed_and_why(self):
        # Without the GL drivers SDL's Wayland windows need; with no X display, nor zenity or kdialog, no
        # box can be shown, so the program ends at once.
        self.program.kill()
        environment = dict(self.environment, LIBGL_DRIVERS_PATH=os.devnull, SDL_AUDIODRIVER="dummy")
        failed = subprocess.run([ARGS.program], env=environment, capture_output=True, text=True, timeout=20)
        self.assertEqual(failed.returncode, 1)
        message = [line for line in failed.stderr.splitlines() if line.startswith("Kordevan: ")]
        self.assertEqual(len(message), 1, failed.stderr)
        what, _, why = message[0].removeprefix("Kordevan: ").rpartition(": ")
        self.assertTrue(what.startswith("Cannot "), message)
        self.assertTrue(why.strip(), message)

    def test_the_close_box_ends_it_with_status_0(self):
        program = self.program
        program.move_to_screen(*program.close_box())
        program.press()
        program.release()
        self.assertEqual(program.process.wait(20), 0)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--scale", type=int, required=True)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
