"""A whole session of the built program under Valgrind's memcheck in a virtual X server: start, 300
pointer events that click every panel, close. Any memory error, or a block of ours definitely lost,
fails it; so does an exit status other than 0."""

import argparse
import os
import random
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import PANELS, centre  # noqa: E402
from desktop import Program, recording_samples, run  # noqa: E402

VALGRIND_FAILED = 99
EVENTS = 300


def inside(rng, index):
    left, top, width, height = PANELS[index]
    return rng.randrange(left + 1, left + width - 1), rng.randrange(top + 1, top + height - 1)


def anywhere(rng, width, height):
    """A point on the board or up to 30 pixels beyond its edges."""
    return rng.randrange(-30, width + 30), rng.randrange(-30, height + 30)


def session(width, height, seed=5):
    """Gestures of xdotool commands, 300 pointer events in all (a move, a press or a release each):
    every panel clicked once, in a shuffled order, between strokes across and off the board, presses
    dragged off their panel before the release, and presses of the other buttons. Left presses go to
    panel centres, and never twice running to the same panel: centres of different panels lie further
    apart than SDL's double-click radius, so no press is taken for the second of a double click however
    late the program gets to it."""
    rng = random.Random(seed)
    panels = range(len(PANELS))
    order = list(panels)
    rng.shuffle(order)
    strokes = [[] for _ in range(len(order) + 1)]  # before each click, and one to end with
    gestures = []
    for turn, panel in enumerate(order):
        gestures.append(strokes[turn])
        gestures.append([["mousemove", *centre(panel)], ["mousedown", 1], ["mouseup", 1]])
        if turn % 3 == 0:
            following = order[turn + 1:turn + 2]
            start = rng.choice([other for other in panels if other != panel and other not in following])
            end = rng.choice([other for other in panels if other != start])
            gestures.append([["mousemove", *centre(start)], ["mousedown", 1],
                             ["mousemove", *inside(rng, end)], ["mouseup", 1]])
        if turn % 4 == 1:
            button = rng.choice([2, 3])
            gestures.append([["mousemove", *inside(rng, rng.choice(panels))], ["mousedown", button], ["mouseup", button]])
    gestures.append(strokes[-1])
    remaining = EVENTS - sum(len(gesture) for gesture in gestures)
    assert remaining >= 0, "the gestures above are more than the session's events"
    for _ in range(remaining):
        rng.choice(strokes).append(["mousemove", *anywhere(rng, width, height)])
    return gestures, order[-1]


class ValgrindSessionTest(unittest.TestCase):
    def setUp(self):
        self.report = tempfile.NamedTemporaryFile(prefix="kordevan-memcheck-", suffix=".log", delete=False).name
        memcheck = [ARGS.valgrind, "--tool=memcheck", "--leak-check=full", "--errors-for-leak-kinds=definite",
                    "--error-exitcode=%d" % VALGRIND_FAILED, "--suppressions=" + ARGS.suppressions,
                    # libdbus forks to look for a session bus; that child is not the program.
                    "--child-silent-after-fork=yes", "--num-callers=40", "--log-file=" + self.report]
        self.program = Program(ARGS.program, ARGS.probe, prefix=memcheck, start_timeout=60)

    def tearDown(self):
        self.program.kill()
        os.unlink(self.report)

    def send(self, gesture):
        """Sends one gesture's events, in client coordinates, and gives the program a moment."""
        words = []
        for command, *arguments in gesture:
            if command == "mousemove":
                x, y = arguments
                arguments = [self.program.left + x, self.program.top + y]
            words += [command, *map(str, arguments)]
        run("xdotool", *words)
        time.sleep(0.05)

    def wait_for_sound(self, samples, timeout=20):
        deadline = time.monotonic() + timeout
        while samples not in self.program.sound():
            self.assertLess(time.monotonic(), deadline, "the last panel clicked was never heard to its end")
            time.sleep(0.25)

    def test_a_whole_session_is_clean(self):
        gestures, last_clicked = session(self.program.width, self.program.height)
        for gesture in filter(None, gestures):
            self.send(gesture)
        # The clicks reached the sound: the last one plays its whole recording.
        self.wait_for_sound(recording_samples("NUM_%d" % (last_clicked + 1)))
        status = self.program.close(timeout=60)
        with open(self.report) as report:
            text = report.read()
        self.assertEqual(status, 0, "memcheck's report:\n" + text)
        self.assertIn("ERROR SUMMARY: 0 errors", text)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--valgrind", required=True)
    parser.add_argument("--suppressions", required=True)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
