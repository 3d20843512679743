#!/usr/bin/env python3
"""Draws the application icon at the sizes a phone's home screen and splash screen ask for.

The same drawing as make_icon.py, laid out on a larger pixel grid; these sizes are for the web app's
manifest only, so they stay out of MAINICON.ico and the committed PNGs.

    make_web_icons.py OUTPUT_DIR    write kordevan-192.png and kordevan-512.png there
"""

import argparse
import sys
from pathlib import Path

import make_icon

# The 128-px layout scaled up, each edge still on a whole pixel and the grid centred.
WEB_LAYOUTS = {
    192: make_icon.Layout(tile_radius=36, cells=((22, 64), (75, 117), (128, 170)), cell_radius=6),
    512: make_icon.Layout(tile_radius=96, cells=((60, 172), (200, 312), (340, 452)), cell_radius=16),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output_dir", type=Path)
    args = parser.parse_args()
    make_icon.LAYOUTS.update(WEB_LAYOUTS)
    args.output_dir.mkdir(parents=True, exist_ok=True)
    for size in WEB_LAYOUTS:
        (args.output_dir / f"kordevan-{size}.png").write_bytes(make_icon.png_bytes(make_icon.draw(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
