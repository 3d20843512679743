"""Kordevan.exe under Wine in the virtual X server, driven with the desktop helpers of tests/e2e. Without a
window manager Wine draws the window's frame itself, inside an X window of the outer size: the program's
`left`, `top`, `width` and `height` are those of the client area within it, `outer` those of the X window.
The sound goes to Wine's ALSA driver, whose default device is a file: what a click plays lands there."""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

from desktop import Program, Screenshot, recording_samples, run  # noqa: E402,F401  (re-exported for the tests)

BLUE = (0, 0, 255)

# ALSA's default device for the program: a file over the null device, in raw samples.
ALSA_FILE_DEVICE = """pcm.!default {
  type file
  slave.pcm "null"
  file "%s"
  format "raw"
}
"""


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="Kordevan.exe")
    parser.add_argument("--probe", required=True, help="x11_probe")
    parser.add_argument("--wine", required=True, help="the wine loader to run Windows programs with")
    return parser.parse_args()


def client_area(shot, left, top, width, height):
    """(left, top, width, height) of the board's blue inside Wine's frame, or None before it is painted.
    Every row of the board has blue at both ends (the panels keep 5 pixels from the sides) and every
    column near its left edge has blue at the top and the bottom."""
    row = top + height // 2
    across = [x for x in range(left, left + width) if shot.at(x, row) == BLUE]
    if not across:
        return None
    client_left, client_right = across[0], across[-1] + 1
    column = client_left + 1
    down = [y for y in range(top, top + height) if shot.at(column, y) == BLUE]
    if not down:
        return None
    return client_left, down[0], client_right - client_left, down[-1] + 1 - down[0]


class WineProgram(Program):
    def __init__(self, path, probe, wine, environment=None, start_timeout=60):
        self.home = tempfile.mkdtemp(prefix="kordevan-wine-home-")
        self.captured = os.path.join(self.home, "sound.raw")
        with open(os.path.join(self.home, ".asoundrc"), "w") as config:
            config.write(ALSA_FILE_DEVICE % self.captured)
        super().__init__(path, probe, dict({"HOME": self.home}, **(environment or {})), prefix=(wine,),
                         start_timeout=start_timeout)

    def wait_until_painted(self, timeout=10):
        self.outer = (self.left, self.top, self.width, self.height)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            area = client_area(Screenshot(), *self.outer)
            if area:
                self.left, self.top, self.width, self.height = area
                return
            time.sleep(0.1)
        raise AssertionError("the window was never painted")

    def sound(self):
        if not os.path.exists(self.captured):
            return b""
        with open(self.captured, "rb") as played:
            return played.read()

    def close(self, timeout=20):
        # Without a window manager, Wine takes a couple of seconds to destroy a window.
        return super().close(timeout)

    def kill(self):
        super().kill()
        shutil.rmtree(self.home, ignore_errors=True)
