"""Reads the 8-bit, non-interlaced RGB and RGBA PNG files that chromium's screenshots are."""

import struct
import zlib


class Image:
    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self.rows = rows

    def pixel(self, x, y):
        """(r, g, b) at device pixel (x, y)."""
        start = x * self.channels
        return tuple(self.rows[y][start:start + 3])

    def crop(self, left, top, width, height):
        return Image(width, height, self.channels,
                     [row[left * self.channels:(left + width) * self.channels] for row in self.rows[top:top + height]])

    def pixels(self, left, top, right, bottom):
        """Every (r, g, b) of the rectangle [left, right) x [top, bottom)."""
        return [self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]


def decode(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    position, compressed, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, line, previous, channels)
        rows.append(line)
        previous = line
    return Image(width, height, channels, rows)


def unfilter(kind, line, previous, step):
    if kind == 0:
        return
    for i in range(len(line)):
        left = line[i - step] if i >= step else 0
        up = previous[i]
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
        elif kind == 4:
            upper_left = previous[i - step] if i >= step else 0
            estimate = left + up - upper_left
            distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
            line[i] = (line[i] + (left, up, upper_left)[distances.index(min(distances))]) & 0xFF
        else:
            raise ValueError(f"unknown PNG filter {kind}")
