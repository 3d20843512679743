"""Kordevan.exe as a new user first sees it under Wine: a centred tool window titled Kordevan with a
taskbar button and the program's icon, the resting board, the hand cursor, and a clean close."""

import os
import subprocess
import sys
import unittest

from wine_desktop import WineProgram, arguments, run

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)

# (left, top) of the panels, months then days.
PANELS = [(5, 5), (65, 5), (125, 5), (185, 5), (245, 5), (305, 5),
          (5, 65), (65, 65), (125, 65), (185, 65), (245, 65), (305, 65),
          (45, 180), (135, 180), (225, 180), (5, 225), (95, 225), (185, 225), (275, 225)]

ICON = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources", "icon", "kordevan-32.png")


def net_wm_icons(window):
    """{(width, height): ARGB values} of the icons the window shows the desktop."""
    values = [int(v, 0) for v in run("xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON").split("=", 1)[1]
              .replace(",", " ").split()]
    icons = {}
    while values:
        width, height = values[0], values[1]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def png_argb(path):
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    return [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.program = WineProgram(ARGS)

    def tearDown(self):
        self.program.kill()

    def test_a_centred_tool_window_with_a_taskbar_button(self):
        program = self.program
        left, top, width, height = program.outer
        self.assertEqual(program.title(), "Kordevan")
        self.assertEqual((width, height), (375, 290))
        self.assertLessEqual(abs(left - (1280 - 375) // 2), 1)
        self.assertLessEqual(abs(top - (1024 - 290) // 2), 1)
        # The system's frame: even sides and bottom, a caption on top; every panel fits in what is left.
        inset = program.left - left
        self.assertEqual(left + width - (program.left + program.width), inset)
        self.assertEqual(top + height - (program.top + program.height), inset)
        self.assertGreater(program.top - top, inset)
        self.assertGreaterEqual((program.width, program.height), (363, 255))
        # A taskbar button, which a tool window lacks unless it asks; moving and closing only.
        self.assertNotIn("SKIP_TASKBAR", run("xprop", "-id", program.window, "_NET_WM_STATE"))
        functions = int(run("xprop", "-id", program.window, "_MOTIF_WM_HINTS").split("=")[1].split(",")[1], 0)
        self.assertEqual(functions, 0x04 | 0x20)  # MWM_FUNC_MOVE | MWM_FUNC_CLOSE
        # The program's icon, not Wine's default one.
        self.assertEqual(net_wm_icons(program.window).get((32, 32)), png_argb(ICON))

    def test_resting_board(self):
        program = self.program
        shot = program.screenshot()
        pixel = lambda x, y: program.pixel(x, y, shot)
        self.assertEqual(pixel(2, 2), BLUE)
        for index, (left, top) in enumerate(PANELS):
            width, height = (58, 58) if index < 12 else (87, 29)
            background, caption = (BLUE, WHITE) if index < 12 else (WHITE, BLUE)
            with self.subTest(panel=index):
                self.assertEqual(pixel(left - 1, top + 5), BLUE)
                self.assertEqual(pixel(left + 2, top + 2), background)
                self.assertEqual(pixel(left + 5, top), WHITE)
                self.assertEqual(pixel(left + 5, top + height - 1), SHADOW)
                self.assertEqual(pixel(left + width - 1, top + 5), SHADOW)
                self.assertEqual(pixel(left + width, top + 5), BLUE)
                inside = [pixel(x, y) for y in range(top + 1, top + height - 1) for x in range(left + 1, left + width - 1)]
                self.assertGreater(inside.count(caption), 20)
        heading = [(x, y) for y in range(135, 170) for x in range(90, 340) if pixel(x, y) == WHITE]
        self.assertGreater(len(heading), 300)
        self.assertGreaterEqual(min(x for x, _ in heading), 100)
        everything = [pixel(x, y) for y in range(0, program.height, 2) for x in range(0, program.width, 2)]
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
