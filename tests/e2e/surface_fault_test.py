"""On a display the window surface cannot be drawn on (an 8-bit palette screen), the program shows an
error box saying so, and ends with status 1 once it is acknowledged."""

import sys
import unittest

from desktop import arguments, expect_error_box


class SurfaceFaultTest(unittest.TestCase):
    def test_error_box_and_status_1(self):
        expect_error_box(self, ARGS.program, ARGS.probe, {"SDL_AUDIODRIVER": "dummy"}, "Cannot draw in the window")


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
