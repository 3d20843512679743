"""Pointing, pressing and clicking the board under Wine with a real pointer, hearing through Wine's ALSA
driver: the Linux build's interaction tests, and what the system's own mouse messages add to them (the
move it sends when the capture ends, a release outside the window); without a sound device the board
goes on silently."""

import sys
import unittest

from played_sound import EndsEarly, inserted_silence
from wine_desktop import WineProgram, arguments, linux_tests, recording_samples as samples
from desktop import assert_silent, wait_until  # noqa: E402  (found through wine_desktop)

linux = linux_tests("interaction_test")
BLUE, WHITE, RED, centre = linux.BLUE, linux.WHITE, linux.RED, linux.centre


class InteractionTest(linux.InteractionTest):
    def setUp(self):
        self.program = WineProgram(ARGS)

    def assertPlayedOnce(self, name):
        """The recording went to the device whole, in the device's latest opening, and nothing else but
        silence did (silence that Wine's driver put into the word when the program was late included). Read
        as it arrives, for as long as what came is the word so far: on a busy machine it takes longer than
        it lasts."""
        recording = samples(name)

        def whole():
            try:
                inserted_silence(self.program.latest_opening(), recording)
            except EndsEarly as early:
                raise AssertionError(early) from None
        wait_until(whole, name + " played whole")

    def assertPlayedOnceIn(self, sound, name):
        inserted_silence(sound, samples(name))

    def test_the_flash_of_a_click_stays_until_the_pointer_moves(self):
        program = self.program
        program.click(*centre(9))
        program.wait_for_pixel(187, 67, RED, "October clicked")
        # The move message the system sends as the capture ends is no move.
        self.assertPlayedOnce("NUM_10")
        self.assertEqual(program.pixel(187, 67), RED)
        program.move(centre(9)[0] + 2, centre(9)[1])
        program.wait_for_pixel(187, 67, WHITE, "October lit")

    def test_release_outside_the_window_does_nothing(self):
        program = self.program
        program.move(*centre(4))
        program.wait_for_pixel(247, 7, WHITE, "May lit")
        hand = program.cursor()
        program.press()
        program.move(program.width + 40, 30)
        program.release()
        # Back over the form, which gives the pointer the arrow once all of that has been handled, and
        # leaves May's colours as they were: lit, not clicked.
        program.move(2, 120)
        program.wait_for_cursor(hand, "the arrow over the form")
        self.assertEqual(program.pixel(247, 7), WHITE)
        assert_silent(self, self.played_before_a_click(6))


class NoAudioDeviceTest(unittest.TestCase):
    def test_clicks_still_work_silently(self):
        # ALSA without its configuration has no device to give Wine: sndPlaySoundA has nowhere to play.
        program = WineProgram(ARGS, {"ALSA_CONFIG_PATH": "/nonexistent/alsa.conf"})
        self.addCleanup(program.kill)
        program.click(30, 30)
        program.wait_for_pixel(7, 7, RED, "January clicked")
        program.click(100, 240)
        program.wait_for_pixel(97, 227, RED, "Friday clicked")
        self.assertEqual(program.sound(), b"")
        self.assertEqual(program.close(), 0)


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
