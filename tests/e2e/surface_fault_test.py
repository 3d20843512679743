"""On a display the window surface cannot be drawn on (an 8-bit palette screen), the program shows an
error box saying so, and ends with status 1 once it is acknowledged."""

import os
import subprocess
import sys
import unittest

from desktop import arguments, run, wait_for_window


class SurfaceFaultTest(unittest.TestCase):
    def test_error_box_and_status_1(self):
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        process = subprocess.Popen([ARGS.program], env=env, stderr=subprocess.PIPE, text=True)
        try:
            box, _, _, _ = wait_for_window("Kordevan")
            run(ARGS.probe, "close", box)
            self.assertEqual(process.wait(5), 1)
            self.assertIn("Cannot draw in the window", process.stderr.read())
        finally:
            if process.poll() is None:
                process.kill()
            process.stderr.close()


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
