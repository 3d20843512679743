"""The window as a new user first sees it: title, size, place, resting board, cursor, and a clean close."""

import sys
import unittest

from desktop import Program, arguments, run

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)

# (left, top) of the panels, months then days.
PANELS = [(5, 5), (65, 5), (125, 5), (185, 5), (245, 5), (305, 5),
          (5, 65), (65, 65), (125, 65), (185, 65), (245, 65), (305, 65),
          (45, 180), (135, 180), (225, 180), (5, 225), (95, 225), (185, 225), (275, 225)]


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.program = Program(ARGS.program, ARGS.probe)

    def tearDown(self):
        self.program.kill()

    def test_window_is_titled_sized_and_centred(self):
        program = self.program
        self.assertEqual(program.title(), "Kordevan")
        self.assertIn('"kordevan"', program.window_class())
        self.assertEqual((program.width, program.height), (369, 266))
        self.assertLessEqual(abs(program.left - (1280 - 369) // 2), 1)
        self.assertLessEqual(abs(program.top - (1024 - 266) // 2), 1)
        self.assertIn("Icon (128 x 128)", run("xprop", "-id", program.window, "_NET_WM_ICON"))
        size_hints = run("xprop", "-id", program.window, "WM_NORMAL_HINTS")
        self.assertIn("minimum size: 369 by 266", size_hints)
        self.assertIn("maximum size: 369 by 266", size_hints)

    def test_resting_board(self):
        program = self.program
        shot = program.screenshot()
        pixel = lambda x, y: program.pixel(x, y, shot)
        self.assertEqual(pixel(2, 2), BLUE)
        for index, (left, top) in enumerate(PANELS):
            width, height = (58, 58) if index < 12 else (87, 29)
            background, caption = (BLUE, WHITE) if index < 12 else (WHITE, BLUE)
            with self.subTest(panel=index):
                self.assertEqual(pixel(left + 2, top + 2), background)
                self.assertEqual(pixel(left + 5, top), WHITE)
                self.assertEqual(pixel(left + 5, top + height - 1), SHADOW)
                self.assertEqual(pixel(left + width - 1, top + 5), SHADOW)
                inside = [pixel(x, y) for y in range(top + 1, top + height - 1) for x in range(left + 1, left + width - 1)]
                self.assertGreater(inside.count(caption), 20)
        heading = [pixel(x, y) for y in range(140, 165) for x in range(100, 330)]
        self.assertGreater(heading.count(WHITE), 300)
        everything = [pixel(x, y) for y in range(0, 266, 2) for x in range(0, 369, 2)]
        self.assertNotIn(RED, everything)

    def test_hand_cursor_over_panels_only(self):
        program = self.program
        program.move(200, 160)  # the bare form, under the heading
        arrow = program.cursor()
        program.move(30, 30)
        hand = program.cursor()
        program.move(100, 240)
        self.assertNotEqual(hand, arrow)
        self.assertEqual(program.cursor(), hand)
        program.move(2, 120)
        self.assertEqual(program.cursor(), arrow)

    def test_close_ends_with_status_zero(self):
        self.assertEqual(self.program.close(), 0)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
