"""The window as a new user first sees it: title, size, place, resting board, cursor, and a clean close."""

import os
import sys
import unittest

from desktop import Program, arguments, run

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, FIRST_DAY, PANELS  # noqa: E402

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.program = Program(ARGS.program, ARGS.probe)

    def tearDown(self):
        self.program.kill()

    def test_window_is_titled_sized_and_centred(self):
        program = self.program
        self.assertEqual(program.title(), "Kordevan")
        self.assertIn('"kordevan"', program.window_class())
        self.assertEqual((program.width, program.height), (BOARD_WIDTH, BOARD_HEIGHT))
        self.assertLessEqual(abs(program.left - (1280 - BOARD_WIDTH) // 2), 1)
        self.assertLessEqual(abs(program.top - (1024 - BOARD_HEIGHT) // 2), 1)
        self.assertIn("Icon (128 x 128)", run("xprop", "-id", program.window, "_NET_WM_ICON"))
        size_hints = run("xprop", "-id", program.window, "WM_NORMAL_HINTS")
        self.assertIn(f"minimum size: {BOARD_WIDTH} by {BOARD_HEIGHT}", size_hints)
        self.assertIn(f"maximum size: {BOARD_WIDTH} by {BOARD_HEIGHT}", size_hints)

    def test_resting_board(self):
        program = self.program
        shot = program.screenshot()
        pixel = lambda x, y: program.pixel(x, y, shot)
        self.assertEqual(pixel(2, 2), BLUE)
        for index, (left, top, width, height) in enumerate(PANELS):
            background, caption = (BLUE, WHITE) if index < FIRST_DAY else (WHITE, BLUE)
            with self.subTest(panel=index):
                self.assertEqual(pixel(left + 2, top + 2), background)
                self.assertEqual(pixel(left + 5, top), WHITE)
                self.assertEqual(pixel(left + 5, top + height - 1), SHADOW)
                self.assertEqual(pixel(left + width - 1, top + 5), SHADOW)
                inside = [pixel(x, y) for y in range(top + 1, top + height - 1) for x in range(left + 1, left + width - 1)]
                self.assertGreater(inside.count(caption), 20)
        heading = [pixel(x, y) for y in range(140, 165) for x in range(100, 330)]
        self.assertGreater(heading.count(WHITE), 300)
        everything = [pixel(x, y) for y in range(0, BOARD_HEIGHT, 2) for x in range(0, BOARD_WIDTH, 2)]
        self.assertNotIn(RED, everything)

    def test_hand_cursor_over_panels_only(self):
        program = self.program
        program.move(200, 160)  # the bare form, under the heading
        arrow = program.cursor()
        program.move(30, 30)
        hand = program.wait_for_cursor(arrow, "a hand over January")
        program.move(100, 240)
        program.wait_for_pixel(97, 227, BLUE, "Friday lit")  # the move handled: the hand is Friday's
        self.assertEqual(program.cursor(), hand)
        program.move(2, 120)
        self.assertEqual(program.wait_for_cursor(hand, "the arrow over the form"), arrow)

    def test_close_ends_with_status_zero(self):
        self.assertEqual(self.program.close(), 0)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
