"""Pointing, pressing and clicking the board under Wine with a real pointer, hearing through Wine's ALSA
driver: the Linux build's interaction tests, and what the system's own mouse messages add to them (the
move it sends when the capture ends, a release outside the window); without a sound device the board
goes on silently."""

import sys
import time
import unittest

from played_sound import EndsEarly, inserted_silence
from wine_desktop import WineProgram, arguments, linux_tests, recording_samples as samples

linux = linux_tests("interaction_test")
BLUE, WHITE, RED, centre = linux.BLUE, linux.WHITE, linux.RED, linux.centre


class InteractionTest(linux.InteractionTest):
    def setUp(self):
        self.program = WineProgram(ARGS)

    def assertPlayedOnce(self, name, timeout=10):
        """The recording went to the device whole, once, and nothing else but silence did (silence that
        Wine's driver put into the word when the program was late included). Read as it arrives, for as
        long as what came is the word so far: on a busy machine it takes longer than it lasts."""
        recording = samples(name)
        deadline = time.monotonic() + timeout
        while True:
            try:
                inserted_silence(self.program.sound(), recording)
                break
            except EndsEarly:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)
        # Then nothing but silence: the word is not played again.
        time.sleep(1)
        inserted_silence(self.program.sound(), recording)

    def test_the_flash_of_a_click_stays_until_the_pointer_moves(self):
        program = self.program
        program.click(*centre(9))
        self.assertEqual(program.pixel(187, 67), RED)
        # The move message the system sends as the capture ends is no move.
        self.assertPlayedOnce("NUM_10")
        self.assertEqual(program.pixel(187, 67), RED)
        program.move(centre(9)[0] + 2, centre(9)[1])
        self.assertEqual(program.pixel(187, 67), WHITE)

    def test_release_outside_the_window_does_nothing(self):
        program = self.program
        program.move(*centre(4))
        program.press()
        program.move(program.width + 40, 30)
        self.assertEqual(program.pixel(247, 7), WHITE)  # the pressed panel keeps the mouse
        program.release()
        program.move(*centre(4))
        self.assertNotEqual(program.pixel(247, 7), RED)
        self.assertEqual(self.wait_for_sound().strip(b"\0"), b"")


class NoAudioDeviceTest(unittest.TestCase):
    def test_clicks_still_work_silently(self):
        # ALSA without its configuration has no device to give Wine: sndPlaySoundA has nowhere to play.
        program = WineProgram(ARGS, {"ALSA_CONFIG_PATH": "/nonexistent/alsa.conf"})
        self.addCleanup(program.kill)
        program.click(30, 30)
        self.assertEqual(program.pixel(7, 7), RED)
        program.click(100, 240)
        self.assertEqual(program.pixel(97, 227), RED)
        time.sleep(1)
        self.assertEqual(program.sound(), b"")
        self.assertEqual(program.close(), 0)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
