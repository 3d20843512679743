"""An SDL call that fails without a reason (SDL_GetError() empty) still ends in an error that says what was
tried: here the window's surface, which a preloaded stand-in refuses without a word."""

import argparse
import sys
import unittest

from desktop import expect_error_box


class SilentFailureTest(unittest.TestCase):
    def test_the_error_says_what_was_tried(self):
        expect_error_box(self, ARGS.program, ARGS.probe, {"LD_PRELOAD": ARGS.stand_in, "SDL_AUDIODRIVER": "dummy"},
                         "Cannot draw in the window: SDL's x11 video driver gave no software surface for it")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--stand-in", required=True)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
