"""Kordevan.exe under the build tree's Wine, in its virtual X server, driven with the desktop helpers of
tests/e2e. Without a window manager Wine draws the window's frame itself, inside an X window of the outer
size: the program's `left`, `top`, `width` and `height` are those of the client area within it, `outer`
those of the X window. What a click plays goes through Wine's ALSA driver into a file of the test's own."""

import argparse
import glob
import importlib.machinery
import os
import sys
import tempfile
import time
import types

HERE = os.path.dirname(os.path.abspath(__file__))
LINUX_TESTS = os.path.join(HERE, "..", "..", "e2e")
sys.path[:0] = [os.path.join(HERE, ".."), LINUX_TESTS]

import wine  # noqa: E402
from desktop import Program, Screenshot, recording_samples, run  # noqa: E402,F401  (re-exported for the tests)

BLUE = (0, 0, 255)


def arguments():
    """The test's arguments; from then on everything it runs (xdotool too) uses the tree's Wine and display."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="Kordevan.exe")
    parser.add_argument("--probe", required=True, help="x11_probe")
    parser.add_argument("--wine-state", required=True, help="the build tree's Wine directory")
    args = parser.parse_args()
    os.environ.update(wine.environment(args.wine_state))
    return args


def linux_tests(name):
    """A module of the Linux build's end-to-end tests ("window_test"), whose cases the Windows ones extend:
    the board must behave the same on both."""
    # Loaded from its file under another name: the Windows test of the same name comes first on the path.
    loader = importlib.machinery.SourceFileLoader("linux_" + name, os.path.join(LINUX_TESTS, name + ".py"))
    module = types.ModuleType(loader.name)
    module.__file__ = loader.path
    loader.exec_module(module)
    return module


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
    def __init__(self, args, environment=None, start_timeout=60):
        self.captured = tempfile.NamedTemporaryFile(prefix="kordevan-wine-sound-", delete=False).name
        loader = wine.command(args.wine_state, args.program)[0]
        super().__init__(args.program, args.probe, dict({"KORDEVAN_SOUND_CAPTURE": self.captured}, **(environment or {})),
                         prefix=(loader,), start_timeout=start_timeout)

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

    def captures(self):
        """The capture's files, first to last (each opening of the device goes on in the next)."""
        return [self.captured] + sorted(glob.glob(glob.escape(self.captured) + ".[0-9][0-9][0-9][0-9]"))

    def sound(self):
        return b"".join(self.read(path) for path in self.captures())

    def latest_opening(self):
        """What the device played since it was last opened."""
        return self.read(self.captures()[-1])

    @staticmethod
    def read(path):
        with open(path, "rb") as capture:
            return capture.read()

    def close(self, timeout=20):
        # Without a window manager, Wine takes a couple of seconds to destroy a window.
        return super().close(timeout)

    def kill(self):
        super().kill()
        for path in self.captures():
            os.unlink(path)
