"""The sound device opens with a click and closes by itself a few seconds after the word has ended: the
event loop wakes for that with no input. Then the program sleeps without waking at all, and the next
click opens the device again."""

import glob
import sys
import time
import unittest

from desktop import Program, arguments, recording_samples as samples, wait_until

JANUARY, FEBRUARY = (34, 34), (94, 34)
IDLE_CLOSE = 3.0  # seconds the device stays open once the last sound has ended


def read(path):
    try:
        with open(path) as status:
            return status.read()
    except FileNotFoundError:  # a thread that ended meanwhile
        return ""


def audio_thread_open(program):
    """SDL plays each open device on a thread of its own, named after it."""
    return any(read(comm).startswith("SDLAudio") for comm in glob.glob("/proc/%d/task/*/comm" % program.process.pid))


def context_switches(program):
    """How often any thread of the program has stopped to wait or been stopped, so far."""
    total = 0
    for status in glob.glob("/proc/%d/task/*/status" % program.process.pid):
        for line in read(status).splitlines():
            if "ctxt_switches:" in line:
                total += int(line.split()[1])
    return total


class SoundDeviceTest(unittest.TestCase):
    def test_closes_when_idle_and_opens_again_for_the_next_click(self):
        program = Program(ARGS.program, ARGS.probe)
        self.addCleanup(program.kill)
        self.assertFalse(audio_thread_open(program), "no device before the first sound")

        program.click(*JANUARY)
        clicked = time.monotonic()
        wait_until(lambda: self.assertTrue(audio_thread_open(program), "no audio thread"), "the device opening")
        word = len(samples("NUM_1")) / 44100
        deadline = clicked + word + IDLE_CLOSE + 10
        while audio_thread_open(program):
            self.assertLess(time.monotonic(), deadline, "the device stayed open")
            time.sleep(0.05)
        self.assertGreater(time.monotonic() - clicked, word + IDLE_CLOSE - 0.5, "closed before it was idle")

        switches = context_switches(program)
        time.sleep(2)
        self.assertEqual(context_switches(program), switches, "the idle program woke up")

        program.click(*FEBRUARY)
        wait_until(lambda: self.assertTrue(audio_thread_open(program), "no audio thread"), "the device opening again")
        program.wait_for_whole("NUM_2")
        self.assertEqual(program.close(), 0)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
