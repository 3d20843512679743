"""The site's fonts against the texts the program shows: every character has its glyph in each of the
board's fonts, and the fonts hold nothing else, so that the page stays small.

    font_coverage_test.py --fonts SITE/fonts -- COMMAND...    COMMAND prints the board's texts
"""

import argparse
import subprocess
import sys
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

BOARD_FONTS = ["DejaVuSans.woff2", "LiberationSans-Bold.woff2", "LiberationSansNarrow-Bold.woff2"]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", type=Path, required=True)
    parser.add_argument("command", nargs="+")
    args, unittest_args = parser.parse_known_args()
    return args, [sys.argv[0]] + unittest_args


ARGS, UNITTEST_ARGV = parse_arguments()


class FontCoverageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        texts = subprocess.run(ARGS.command, capture_output=True, text=True, encoding="utf-8", check=True)
        cls.characters = set(texts.stdout.replace("\n", ""))
        cls.fonts = {name: set(map(chr, TTFont(ARGS.fonts / name).getBestCmap())) for name in BOARD_FONTS}

    def test_every_character_of_the_board_has_a_glyph_in_every_font(self):
        self.assertTrue(self.characters, "the program printed no text")
        for name, glyphs in self.fonts.items():
            with self.subTest(font=name):
                self.assertEqual(sorted(self.characters - glyphs), [])

    def test_the_fonts_hold_only_the_board_characters(self):
        for name, glyphs in self.fonts.items():
            with self.subTest(font=name):
                self.assertEqual(sorted(glyphs - self.characters), [])


if __name__ == "__main__":
    unittest.main(argv=UNITTEST_ARGV)
