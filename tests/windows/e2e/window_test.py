"""Kordevan.exe as a new user first sees it under Wine: the Linux build's window tests (resting board, hand
cursor, clean close), and the window as Windows makes it: a centred tool window titled Kordevan with the
system's frame, a taskbar button and the program's icon."""

import os
import subprocess
import sys
import unittest

from wine_desktop import WineProgram, arguments, linux_tests, run

linux = linux_tests("window_test")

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


class WindowTest(linux.WindowTest):
    def setUp(self):
        self.program = WineProgram(ARGS)

    def test_window_is_titled_sized_and_centred(self):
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


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
