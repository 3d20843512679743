"""Started where there is no display, the program says so on standard error and ends with status 1,
rather than run unseen on an invisible one."""

import os
import subprocess
import sys
import unittest

from desktop import arguments


class NoDisplayTest(unittest.TestCase):
    def test_message_and_status_1(self):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        finished = subprocess.run([ARGS.program], env=env, capture_output=True, text=True, timeout=10)
        self.assertEqual(finished.returncode, 1)
        self.assertIn("Cannot open a display", finished.stderr)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
