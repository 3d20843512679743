"""The words as the page plays them through Web Audio: one source at a time, each its own recording."""

import time

import board_page
from board_page import BoardTestCase, wait_until


class SoundTest(BoardTestCase):
    def test_a_click_plays_its_recording_into_the_speakers(self):
        board = self.board
        board.click(12)
        self.assertEqual(len(board.wait_for_sounds(1)), 1)
        self.assert_samples_are(0, 12)
        self.assertEqual(self.tab.evaluate("kordevanTest.contexts.length"), 1)  # one for the page, not one a word
        # No sound card here: what reaches the speakers is as far as a test can hear.
        self.assertTrue(wait_until(lambda: self.tab.evaluate("kordevanTest.loudest()") > 0.01, 10),
                        "no samples reach the audio destination")

    def test_a_second_click_cuts_the_first_word_off(self):
        board = self.board
        board.click(0)
        board.wait_for_sounds(1)
        time.sleep(0.2)
        board.click(1)
        first, second = board.wait_for_sounds(2)
        self.assert_samples_are(1, 1)
        word = 1000 * first["length"] / first["sampleRate"]
        self.assertTrue(wait_until(lambda: board.sounds()[0]["stoppedAt"] is not None, 10),
                        "the first word was not stopped")
        first = board.sounds()[0]
        self.assertGreaterEqual(first["stoppedAt"], second["startedAt"] - 50)
        self.assertLess(first["stoppedAt"], first["startedAt"] + word)  # cut off, not left to end
        self.assertLess(first["stopAhead"], 0.1)  # after a fade of a few milliseconds at most
        self.assertIsNone(board.sounds()[1]["stoppedAt"])


if __name__ == "__main__":
    board_page.main()
