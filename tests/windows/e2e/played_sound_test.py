"""The check of a captured word against its recording: silence that the driver put in passes; a word
cut short, played twice or replaced does not. On a real recording, which has silences of its own."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "..", "e2e")]

from desktop import recording_samples  # noqa: E402
from played_sound import NotTheRecording, inserted_silence  # noqa: E402

WORD = recording_samples("NUM_4")
OTHER_WORD = recording_samples("NUM_5")


def silence(samples):
    return bytes(2 * samples)


def at(sample):
    return 2 * sample


class InsertedSilenceTest(unittest.TestCase):
    def test_silence_put_into_the_word_passes_and_is_found(self):
        cases = {
            "the word as it is": (WORD, []),
            # As a loaded machine left it: six periods of 10 ms inside the word, one after it.
            "silence inside and after": (WORD[:at(2205)] + silence(1320) + WORD[at(2205):] + silence(220),
                                         [(2205, 1320), (len(WORD) // 2, 220)]),
            # Found where the word's own silence at its start (882 samples) ends.
            "silence before": (silence(30) + WORD, [(882, 30)]),
        }
        for name, (capture, gaps) in cases.items():
            with self.subTest(name):
                self.assertEqual(inserted_silence(capture, WORD), gaps)

    def test_a_silence_next_to_the_words_own_counts_only_what_was_put_in(self):
        word = b"".join(v.to_bytes(2, "little", signed=True) for v in (5, 0, 0, -3, 7))
        put_in = word[:at(1)] + silence(3) + word[at(1):]
        self.assertEqual(inserted_silence(put_in, word), [(3, 3)])

    def test_a_word_cut_short_doubled_or_replaced_fails(self):
        cases = {
            "cut short": WORD[:at(15000)],
            "cut short, silence after": WORD[:at(15000)] + silence(6000),
            "a piece left out": WORD[:at(5000)] + WORD[at(6000):],
            "a piece silenced": WORD[:at(5000)] + silence(1000) + WORD[at(6000):],
            "doubled": WORD + WORD,
            "doubled, the second cutting the first short": WORD[:at(15000)] + WORD,
            "replaced": OTHER_WORD,
            "the word, then another": WORD + OTHER_WORD,
        }
        for name, capture in cases.items():
            with self.subTest(name):
                with self.assertRaises(NotTheRecording):
                    inserted_silence(capture, WORD)


if __name__ == "__main__":
    unittest.main()
