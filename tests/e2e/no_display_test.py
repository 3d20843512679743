"""Started where there is no display, or where the display it is given will not have it, the program says
so on standard error (naming the display it tried) and ends with status 1, rather than run unseen on an
invisible one or hang."""

import os
import subprocess
import sys
import tempfile
import unittest

from desktop import arguments

SESSION = ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")


def start(**environment):
    env = {name: value for name, value in os.environ.items() if name not in SESSION}
    env.update(environment)
    return subprocess.run([ARGS.program], env=env, capture_output=True, text=True, timeout=10)


class NoDisplayTest(unittest.TestCase):
    def test_message_and_status_1(self):
        finished = start()
        self.assertEqual(finished.returncode, 1)
        self.assertIn("Cannot open a display: no X11 or Wayland session was found", finished.stderr)

    def test_a_display_that_refuses_or_is_gone_is_named(self):
        with tempfile.TemporaryDirectory() as directory:
            cookies = os.path.join(directory, "cookies")
            subprocess.run(["xauth", "-f", cookies, "add", ":0", ".", os.urandom(16).hex()],
                           check=True, capture_output=True)
            # A server that lets in only clients with its cookie; it picks a free display number itself.
            server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-auth", cookies, "-nolisten", "tcp", "-noreset"],
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            display = ":" + server.stdout.readline().strip()
            try:
                refused = start(DISPLAY=display, XAUTHORITY=os.path.join(directory, "none"))
            finally:
                server.terminate()
                server.wait()
            gone = start(DISPLAY=display)
        for what, finished in (("refused", refused), ("no server", gone)):
            with self.subTest(what):
                self.assertEqual(finished.returncode, 1)
                self.assertIn('Cannot open the display "%s" (x11 not available): its server refused the connection '
                              "or is not running. Kordevan is a desktop program" % display, finished.stderr)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
