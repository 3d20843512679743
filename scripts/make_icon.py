#!/usr/bin/env python3
"""Draws Kordevan's application icon and writes it as PNGs and as the MAINICON .ico file.

The icon is a rounded blue tile holding a three-by-three grid of white squares, the centre one red:
the board with a panel just clicked. Each size is laid out on its own pixel grid so that the squares
stay sharp down to 16 px; only curved edges are anti-aliased, by sampling each pixel they cross.

    make_icon.py            write resources/icon/kordevan-{16,32,48,128}.png and MAINICON.ico
    make_icon.py --check    exit 1 unless the files there are exactly what this script draws
"""

import argparse
import struct
import sys
import zlib
from dataclasses import dataclass
from pathlib import Path

BLUE = (0, 0, 255)
WHITE = (255, 255, 255)
RED = (255, 0, 0)

ACCENT_CELL = (1, 1)  # column, row of the red square: the centre

# Samples per pixel side where an edge crosses a pixel: 16 x 16 samples, one per step of alpha.
SAMPLES = 16


@dataclass(frozen=True)
class Layout:
    """How one size places its shapes: the grid's columns and rows start and end on whole pixels,
    so that straight edges fall between pixels and stay sharp."""

    tile_radius: float
    cells: tuple  # (start, end) of each column, and equally of each row
    cell_radius: float


# Largest first: the order of the images in the .ico file. At 16 px three equal squares cannot sit
# symmetrically with equal gaps, so the centre one is a pixel wider.
LAYOUTS = {
    128: Layout(tile_radius=24, cells=((15, 43), (50, 78), (85, 113)), cell_radius=4),
    48: Layout(tile_radius=9, cells=((6, 16), (19, 29), (32, 42)), cell_radius=1.5),
    32: Layout(tile_radius=6, cells=((4, 10), (13, 19), (22, 28)), cell_radius=1),
    16: Layout(tile_radius=3.5, cells=((2, 5), (6, 10), (11, 14)), cell_radius=0),
}

ICON_DIR = Path(__file__).resolve().parent.parent / "resources" / "icon"


@dataclass(frozen=True)
class RoundedRect:
    x0: float
    y0: float
    x1: float
    y1: float
    radius: float
    colour: tuple

    def contains(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        r = self.radius
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def covers_pixel(self, px, py):
        # The shape is convex, so it covers the pixel's square when it holds its four corners.
        return all(self.contains(x, y) for x in (px, px + 1) for y in (py, py + 1))

    def touches_pixel(self, px, py):
        return self.x0 < px + 1 and px < self.x1 and self.y0 < py + 1 and py < self.y1


def shapes_for(size):
    """The shapes of one size, bottom first."""
    layout = LAYOUTS[size]
    if layout.cells[0][0] != size - layout.cells[-1][1]:
        raise ValueError(f"the {size}-px grid is not centred on its tile")
    shapes = [RoundedRect(0, 0, size, size, layout.tile_radius, BLUE)]
    for row, (y0, y1) in enumerate(layout.cells):
        for column, (x0, x1) in enumerate(layout.cells):
            colour = RED if (column, row) == ACCENT_CELL else WHITE
            shapes.append(RoundedRect(x0, y0, x1, y1, layout.cell_radius, colour))
    return shapes


def shade_pixel(shapes, px, py):
    """Straight-alpha RGBA of one pixel: the colours of the topmost shapes averaged over its area."""
    touching = [shape for shape in shapes if shape.touches_pixel(px, py)]
    if not touching:
        return (0, 0, 0, 0)
    top = touching[-1]
    if top.covers_pixel(px, py):
        return (*top.colour, 255)
    totals = [0, 0, 0]
    covered = 0
    for sy in range(SAMPLES):
        y = py + (sy + 0.5) / SAMPLES
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            for shape in reversed(touching):
                if shape.contains(x, y):
                    totals = [t + c for t, c in zip(totals, shape.colour)]
                    covered += 1
                    break
    if covered == 0:
        return (0, 0, 0, 0)
    total = SAMPLES * SAMPLES
    rgb = tuple((t + covered // 2) // covered for t in totals)
    return (*rgb, (covered * 255 + total // 2) // total)


def draw(size):
    """Rows of RGBA pixels, top row first."""
    shapes = shapes_for(size)
    return [[shade_pixel(shapes, px, py) for px in range(size)] for py in range(size)]


def png_bytes(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    height, width = len(pixels), len(pixels[0])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA, no interlace
    raw = b"".join(b"\x00" + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def icon_bitmap(pixels):
    """One .ico image: a bitmap header with twice the height, B G R A rows bottom-up, then the
    1-bit mask rows bottom-up (set where the pixel is fully transparent), each row padded to 4 bytes."""
    height, width = len(pixels), len(pixels[0])
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row_bytes = (width + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row_bytes)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def ico_bytes(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    bodies = b""
    for pixels in images:
        size = len(pixels)
        body = icon_bitmap(pixels)
        side = size if size < 256 else 0  # a side of 256 is written as 0
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(body), offset)
        bodies += body
        offset += len(body)
    return directory + entries + bodies


def icon_files():
    """File name -> bytes of everything this script makes."""
    drawn = {size: draw(size) for size in LAYOUTS}
    files = {f"kordevan-{size}.png": png_bytes(pixels) for size, pixels in drawn.items()}
    files["MAINICON.ico"] = ico_bytes(list(drawn.values()))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    parser.add_argument("--dir", type=Path, default=ICON_DIR, help=f"where the files are (default {ICON_DIR})")
    args = parser.parse_args()

    files = icon_files()
    if args.check:
        stale = [name for name, data in files.items()
                 if not (args.dir / name).is_file() or (args.dir / name).read_bytes() != data]
        for name in stale:
            print(f"{args.dir / name} is not what {Path(__file__).name} draws; run it again", file=sys.stderr)
        return 1 if stale else 0
    args.dir.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (args.dir / name).write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
