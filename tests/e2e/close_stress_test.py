"""Closing the window as a window manager does ends the program with status 0 whenever the close comes:
at once after a click, while the click's word plays, just as the idle sound device closes a few seconds
later, or after that. Several copies of the program run side by side in one X server, each in a place of
its own on the screen, and each is started, clicked and closed at a random moment, 200 times."""

import argparse
import os
import random
import subprocess
import sys
import threading
import time
import unittest

from desktop import Program, recording_samples, run

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import PANELS, centre  # noqa: E402

# Places for the windows, clear of one another and of the middle of the screen, where each window first
# appears (the screen is 1600 x 1024, a window 369 x 266).
PLACES = [(x, y) for y in (0, 700) for x in (0, 400, 800, 1200)]
# How long the program keeps its sound device open after the last sound ends.
IDLE_CLOSE = 3.0
MONTHS = 12
RED = (255, 0, 0)


class PlacedProgram(Program):
    """The program with its window moved to a place of its own, so that other copies never cover it."""

    def __init__(self, path, probe, place):
        try:
            # Starts are slow on a loaded machine; a slow start is not what this test is about.
            super().__init__(path, probe, start_timeout=30)
        except AssertionError:
            self.kill()
            raise
        run("xdotool", "windowmove", "--sync", self.window, str(place[0]), str(place[1]))
        self.left, self.top = place

    def wait_until_painted(self, timeout=10):
        """Not waited for: a mapped window takes clicks before it is painted, and eight copies taking
        screenshots of the whole screen would spend most of the test's time."""

    def shows_clicked(self, month, timeout=20):
        """Whether the month's panel turns red, the click handled, within the timeout: read from the
        program's window alone."""
        left, top, _, _ = PANELS[month]
        at = ((top + 2) * self.width + left + 2) * 3
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pixels = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8", "rgb:-"],
                                    capture_output=True).stdout
            if pixels[at:at + 3] == bytes(RED):
                return True
            time.sleep(0.05)
        return False


class CloseStressTest(unittest.TestCase):
    def test_every_close_ends_with_status_0(self):
        rng = random.Random(12)  # the same moments every time; the timing does the rest
        plans = []
        for _ in range(ARGS.runs):
            month = rng.randrange(MONTHS)
            # The device closes this long after the click: the word, then the idle time.
            idle_close_due = len(recording_samples("NUM_%d" % (month + 1))) / 44100 + IDLE_CLOSE
            # Half of the closes anywhere from the click to past the idle close, half close to it.
            if rng.random() < 0.5:
                delay = rng.uniform(0.0, idle_close_due + 0.5)
            else:
                delay = idle_close_due + rng.uniform(-0.15, 0.15)
            plans.append((month, delay))

        pointer = threading.Lock()  # one pointer: one worker moves and clicks it at a time
        failures = []
        next_plan = iter(enumerate(plans))
        plan_lock = threading.Lock()
        started = time.monotonic()

        def worker(place):
            while True:
                with plan_lock:
                    step = next(next_plan, None)
                if step is None:
                    return
                number, (month, delay) = step
                failure = self.one_run(place, month, delay, pointer)
                if failure:
                    failures.append("run %d (month %d, closed %.3f s after the click): %s"
                                    % (number, month + 1, delay, failure))

        workers = [threading.Thread(target=worker, args=(place,)) for place in PLACES]
        for thread in workers:
            thread.start()
        for thread in workers:
            thread.join()
        print("%d runs in %.0f s, %d failed" % (ARGS.runs, time.monotonic() - started, len(failures)), file=sys.stderr)
        self.assertEqual(failures, [], "\n".join(failures))

    def one_run(self, place, month, delay, pointer):
        """Starts, clicks and closes one copy; returns what went wrong, or None."""
        try:
            program = PlacedProgram(ARGS.program, ARGS.probe, place)
        except AssertionError as error:
            return "did not start: %s" % error
        try:
            x, y = centre(month)
            with pointer:
                run("xdotool", "mousemove", "--sync", str(program.left + x), str(program.top + y), "click", "1")
            # The close comes that long after the click was handled: a loaded machine may take a while to.
            if not program.shows_clicked(month):
                return "the click was never shown"
            time.sleep(delay)
            run(program.probe, "close", program.window)
            try:
                status = program.process.wait(10)
            except subprocess.TimeoutExpired:
                return "still running 10 s after the close"
            errors = program.process.stderr.read()
            if status != 0:
                return "status %d: %s" % (status, errors.strip())
            if not any(program.sound()):
                return "the click played nothing"
            return None
        finally:
            program.kill()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=200)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
