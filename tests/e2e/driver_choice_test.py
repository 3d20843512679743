"""Which display the program takes: in a Wayland session it is a Wayland client even where an X display is
there too (as XWayland's is in such a session), and where the Wayland compositor cannot be reached it
takes the X display."""

import os
import subprocess
import sys
import unittest

from desktop import Program, arguments
from wayland import WaylandProgram, weston

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH  # noqa: E402


def own_x_windows(pid):
    return subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True, text=True).stdout.split()


class DriverChoiceTest(unittest.TestCase):
    def test_a_wayland_session_gets_a_wayland_window_though_x11_is_there(self):
        with weston(1) as environment:
            environment = dict(environment, DISPLAY=os.environ["DISPLAY"])
            program = WaylandProgram(ARGS.program, environment, 1, (BOARD_WIDTH, BOARD_HEIGHT))
            self.addCleanup(program.kill)
            self.assertRegex(program.protocol(), r'xdg_toplevel@\d+\.set_title\("Kordevan"\)')
            self.assertEqual(own_x_windows(program.process.pid), [])

    def test_without_its_compositor_it_takes_the_x_display(self):
        program = Program(ARGS.program, ARGS.probe, {"WAYLAND_DISPLAY": "kordevan-no-such-compositor"})
        self.addCleanup(program.kill)
        self.assertEqual((program.width, program.height), (BOARD_WIDTH, BOARD_HEIGHT))
        self.assertEqual(program.title(), "Kordevan")
        self.assertEqual(program.close(), 0)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
