"""On an X server without core fonts SDL cannot draw its error box: the desktop's dialog program shows the
message instead, and the program waits for it to be closed. Without one, standard error still tells why.
Either way the status is 1. The dialog program is a stand-in that records its arguments, and PATH holds
nothing else: SDL itself tries zenity, so the stand-in is kdialog, which only the program's own fallback
asks."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from desktop import arguments, fontconfig_without_fonts

MESSAGE = "No font is installed"

# Records its arguments (NUL-separated), then stays open, as a dialog does, until told it was closed.
STAND_IN = """#!/bin/sh
PATH=/usr/bin:/bin
printf '%s\\0' "$@" > "$0.args.part" && mv "$0.args.part" "$0.args"
while [ ! -e "$0.closed" ] && [ -e "$0" ]; do sleep 0.05; done
"""


class DialogFallbackTest(unittest.TestCase):
    def setUp(self):
        self.bin = self.enterContext(tempfile.TemporaryDirectory(prefix="kordevan-dialogs-"))
        self.environment = dict(os.environ, FONTCONFIG_FILE=self.enterContext(fontconfig_without_fonts()),
                                SDL_AUDIODRIVER="dummy")

    def start(self, path):
        process = subprocess.Popen([ARGS.program], env=dict(self.environment, PATH=path),
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(process.stderr.close)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return process

    def wait_for(self, path, process, timeout=10):
        deadline = time.monotonic() + timeout
        while not os.path.exists(path):
            self.assertIsNone(process.poll(), "the program ended before the dialog was shown")
            self.assertLess(time.monotonic(), deadline, "no dialog was shown")
            time.sleep(0.05)

    def wait_until_waiting_for_its_child(self, process, timeout=20):
        """Until the program waits for a child process to end (the kernel says where a thread is asleep)."""
        deadline = time.monotonic() + timeout
        while True:
            self.assertIsNone(process.poll(), "the program did not wait for the dialog")
            with open("/proc/%d/wchan" % process.pid) as asleep_in:
                if asleep_in.read() == "do_wait":
                    return
            self.assertLess(time.monotonic(), deadline, "the program never waited for the dialog")
            time.sleep(0.05)

    def test_the_dialog_shows_the_message_and_the_program_waits_for_it(self):
        kdialog = os.path.join(self.bin, "kdialog")
        with open(kdialog, "w") as out:
            out.write(STAND_IN)
        os.chmod(kdialog, 0o755)

        process = self.start(self.bin)
        self.wait_for(kdialog + ".args", process)
        with open(kdialog + ".args") as recorded:
            argv = recorded.read().split("\0")[:-1]
        self.assertEqual(argv[:3], ["--title", "Kordevan", "--error"])
        self.assertEqual(len(argv), 4)
        self.assertTrue(argv[3].startswith(MESSAGE), argv[3])

        self.wait_until_waiting_for_its_child(process)
        open(kdialog + ".closed", "w").close()
        self.assertEqual(process.wait(5), 1)
        self.assertEqual(process.stderr.read().count(MESSAGE), 1)

    def test_without_a_dialog_program_standard_error_tells_why(self):
        process = self.start(self.bin)
        self.assertEqual(process.wait(10), 1)
        self.assertEqual(process.stderr.read().count(MESSAGE), 1)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
