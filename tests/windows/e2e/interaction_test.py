"""Pointing, pressing and clicking the board under Wine with a real pointer, hearing through Wine's ALSA
driver: the system's mouse messages reach the board as its handlers expect them, and without a sound device
the board goes on silently."""

import sys
import time
import unittest

from wine_desktop import WineProgram, arguments, recording_samples as samples

BLUE, WHITE, RED = (0, 0, 255), (255, 255, 255), (255, 0, 0)

# (left, top, width, height) of the panels used here.
PANELS = {3: (185, 5, 58, 58), 4: (245, 5, 58, 58), 5: (305, 5, 58, 58), 9: (185, 65, 58, 58),
          12: (45, 180, 87, 29), 16: (95, 225, 87, 29)}


def centre(panel):
    left, top, width, height = PANELS[panel]
    return left + width // 2, top + height // 2


class InteractionTest(unittest.TestCase):
    def setUp(self):
        self.program = WineProgram(ARGS)

    def tearDown(self):
        self.program.kill()

    def colours_inside(self, panel, shot):
        left, top, width, height = PANELS[panel]
        return [self.program.pixel(x, y, shot) for y in range(top + 1, top + height - 1)
                for x in range(left + 1, left + width - 1)]

    def wait_for_sound(self, seconds=2.5):
        time.sleep(seconds)
        return self.program.sound()

    def assertPlayedOnce(self, name):
        """The recording went to the device whole, once, and nothing else but silence did."""
        played = self.wait_for_sound()
        recording = samples(name)
        self.assertEqual(played.count(recording), 1)
        self.assertEqual(played.replace(recording, b"").strip(b"\0"), b"")

    def assertSilent(self):
        self.assertEqual(self.wait_for_sound().strip(b"\0"), b"")

    def test_hover_press_and_click_a_month(self):
        program = self.program
        program.move(*centre(9))
        shot = program.screenshot()
        self.assertEqual(program.pixel(187, 67, shot), WHITE)  # October lit
        self.assertGreater(self.colours_inside(9, shot).count(BLUE), 20)

        program.press()
        shot = program.screenshot()
        self.assertGreater(self.colours_inside(9, shot).count(RED), 20)  # the numeral turns red
        heading = [(x, y) for y in range(135, 170) for x in range(90, 340) if program.pixel(x, y, shot) == WHITE]
        self.assertTrue(heading)
        self.assertGreaterEqual(min(x for x, _ in heading), 130)  # the month's name starts at 130

        program.release()
        self.assertEqual(program.pixel(187, 67), RED)
        self.assertPlayedOnce("NUM_10")
        # The system's own move message when the capture ends is no move: the flash stays until the
        # pointer really moves.
        self.assertEqual(program.pixel(187, 67), RED)
        program.move(centre(9)[0] + 2, centre(9)[1])
        self.assertEqual(program.pixel(187, 67), WHITE)

    def test_press_a_day_shows_its_full_name(self):
        program = self.program
        program.move(*centre(16))
        program.press()
        shot = program.screenshot()
        self.assertEqual(program.pixel(97, 227, shot), BLUE)  # hover colours under the red name
        self.assertGreater(self.colours_inside(16, shot).count(RED), 60)
        program.release()
        self.assertEqual(program.pixel(97, 227), RED)
        self.assertPlayedOnce("NUM_17")

    def test_release_outside_does_nothing(self):
        program = self.program
        program.move(*centre(4))
        program.press()
        program.move(*centre(5))
        self.assertEqual(program.pixel(247, 7), WHITE)  # the pressed panel keeps the mouse
        program.release()
        shot = program.screenshot()
        self.assertNotIn(RED, [program.pixel(247, 7, shot), program.pixel(307, 7, shot)])
        self.assertSilent()

    def test_release_outside_the_window_does_nothing(self):
        program = self.program
        program.move(*centre(4))
        program.press()
        program.move(program.width + 40, 30)
        program.release()
        program.move(*centre(4))
        self.assertNotEqual(program.pixel(247, 7), RED)
        self.assertSilent()

    def test_double_click_plays_once(self):
        program = self.program
        program.click(*centre(3), repeat=2)
        self.assertEqual(program.pixel(187, 7), RED)
        self.assertPlayedOnce("NUM_4")

    def test_right_button_plays_nothing(self):
        program = self.program
        program.click(*centre(12), button=3)
        shot = program.screenshot()
        self.assertNotEqual(program.pixel(47, 182, shot), RED)
        self.assertGreater(self.colours_inside(12, shot).count(RED), 30)  # pressed: "Δευτέρα" in red
        self.assertSilent()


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
