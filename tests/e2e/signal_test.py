"""SIGTERM and SIGINT end the program with status 0, as a close does, whatever moment they come at: as it
starts, while it waits idle, just after input, and while it paints what the input changed, after it took
its events and before it waits again. No X event follows the signal, so only the signal itself can end
that wait. Each run starts the program, moves the pointer over it and signals it at one of those moments,
chosen at random, and at a random time within it."""

import argparse
import os
import random
import signal
import subprocess
import sys
import time
import unittest

from desktop import Program, run

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import PANELS, centre  # noqa: E402

# A signalled program has this long to end: far more than it takes on a busy machine, far less than never.
EXIT_TIMEOUT = 10
MOMENTS = ("starting", "idle", "after input", "painting")


class SignalledProgram(Program):
    def wait_until_painted(self, timeout=10):
        """Not waited for: a signal that comes before the first paint must end the program too."""

    def point_at(self, panel):
        x, y = centre(panel)
        return str(self.left + x), str(self.top + y)


class SignalTest(unittest.TestCase):
    def test_every_signal_ends_with_status_0(self):
        rng = random.Random(32)  # the same moments every time; the timing does the rest
        failures = []
        for number in range(ARGS.runs):
            which = rng.choice((signal.SIGTERM, signal.SIGINT))
            moment = MOMENTS[number % len(MOMENTS)]
            failure = self.one_run(which, moment, rng)
            if failure:
                failures.append("run %d (%s, %s): %s" % (number, which.name, moment, failure))
        self.assertEqual(failures, [], "\n".join(failures))

    def one_run(self, which, moment, rng):
        """Starts one copy and signals it at `moment`; returns what went wrong, or None."""
        try:
            program = SignalledProgram(ARGS.program, ARGS.probe, start_timeout=30)
        except AssertionError as error:
            return "did not start: %s" % error
        held = None
        try:
            first, second = rng.sample(range(len(PANELS)), 2)
            if moment == "idle":
                time.sleep(rng.uniform(0.05, 0.3))
            elif moment == "after input":
                run("xdotool", "mousemove", *program.point_at(first))
                time.sleep(rng.uniform(0, 0.004))
            elif moment == "painting":
                # The move to another panel makes the program paint; the server, held, keeps it painting
                # (its picture's trip to the server waits) until after the signal.
                run("xdotool", "mousemove", *program.point_at(first))
                held = subprocess.Popen([program.probe, "hold", *program.point_at(second)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
                if held.stdout.readline().strip() != "held":
                    return "the server could not be held"
                time.sleep(rng.uniform(0.005, 0.02))
            program.process.send_signal(which)
            if held:
                held.stdin.close()
                held.wait(EXIT_TIMEOUT)
            try:
                status = program.process.wait(EXIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                return "still running %d s after the signal" % EXIT_TIMEOUT
            if status != 0:
                return "status %d: %s" % (status, program.process.stderr.read().strip())
            return None
        finally:
            if held:
                if held.poll() is None:
                    held.kill()
                    held.wait()
                held.stdout.close()
            program.kill()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=80)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
