#!/usr/bin/env python3
"""Prints every character the board can show, one line, so that its fonts can be cut down to them.

The board's texts are the string literals of src/Vocabulary.cpp (the numerals, the Greek names, the
day initials and the headings); the space between the words of a heading is among them.

    board_text.py VOCABULARY_CPP [--output FILE]
"""

import argparse
import re
import sys
from pathlib import Path

# A C++ string literal without escapes: the vocabulary is plain UTF-8 text.
STRING_LITERAL = re.compile(r'"([^"\\\n]*)"')


def board_characters(source):
    texts = STRING_LITERAL.findall(source)
    if not texts:
        raise ValueError("no string literals found")
    return "".join(sorted(set("".join(texts))))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("vocabulary", type=Path)
    parser.add_argument("--output", type=Path)
    args = parser.parse_args()
    # The include line names a file, not a text.
    source = re.sub(r"^#include .*$", "", args.vocabulary.read_text(encoding="utf-8"), flags=re.MULTILINE)
    try:
        characters = board_characters(source)
    except ValueError as error:
        sys.exit(f"{args.vocabulary}: {error}")
    if args.output:
        args.output.write_text(characters + "\n", encoding="utf-8")
    else:
        print(characters)


if __name__ == "__main__":
    main()
