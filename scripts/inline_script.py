#!/usr/bin/env python3
"""Puts a script into the site's page in place of the element that loads it, so that the page runs it as
it is read, with no request to wait for.

    inline_script.py PAGE SCRIPT    rewrites PAGE: <script src="NAME"></script>, NAME being SCRIPT's file
                                    name, becomes <script>SCRIPT's text</script>
"""

import argparse
import re
import sys
from pathlib import Path

# Inside a script element the HTML parser ends the element at "</script", and after "<!--" it may take a
# later "<script" for the start of a nested one and run on past the real end: text holding either would
# change what the page is.
UNSAFE_TEXT = re.compile(r"</script|<!--", re.IGNORECASE)


class InlineError(Exception):
    pass


def inline(page, name, script):
    """The page with its one <script src="name"></script> holding `script` instead."""
    element = f'<script src="{name}"></script>'
    count = page.count(element)
    if count != 1:
        raise InlineError(f'the page has {count} {element} elements, not one')
    unsafe = UNSAFE_TEXT.search(script)
    if unsafe:
        raise InlineError(f"{name} holds {unsafe.group(0)!r}, which would end its element early")
    return page.replace(element, f"<script>\n{script.rstrip()}\n</script>")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page", type=Path)
    parser.add_argument("script", type=Path)
    args = parser.parse_args()
    try:
        page = inline(args.page.read_text(encoding="utf-8"), args.script.name,
                      args.script.read_text(encoding="utf-8"))
    except InlineError as error:
        sys.exit(f"inline_script.py: {error}")
    args.page.write_text(page, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
