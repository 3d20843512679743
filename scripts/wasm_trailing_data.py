#!/usr/bin/env python3
"""Moves the bytes of the given files out of a WebAssembly module's data segments into one custom section
at the module's end, at the addresses they had in memory.

The module before that section is complete by itself: a page can compile and instantiate it while the
section is still on its way, and copy the section's bytes into memory before the program starts. The
recordings make up most of the program's size, so this keeps them from holding back its start.

The section, named kordevan.trailing-data, holds records of a 32-bit address, a 32-bit length (both
little-endian) and that many bytes.

    wasm_trailing_data.py MODULE OUTPUT FILE...
"""

import argparse
import re
import struct
import sys
from pathlib import Path

SECTION_NAME = b"kordevan.trailing-data"
MAGIC = b"\0asm\1\0\0\0"
CUSTOM, DATA, DATA_COUNT = 0, 11, 12
I32_CONST, END = 0x41, 0x0B
# Zeros are left out from this many on: shorter runs cost less than a record's 8-byte header.
LONG_ZERO_RUN = 16


class FormatError(Exception):
    pass


def read_leb128(data, at, signed=False):
    """A LEB128 number at `at` (two's complement if signed), and where the bytes after it start."""
    value = shift = 0
    while True:
        if at >= len(data):
            raise FormatError("a number runs past the end")
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return (value - (1 << shift) if signed and byte & 0x40 else value), at


def unsigned(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def signed(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        done = (value == 0 and not byte & 0x40) or (value == -1 and byte & 0x40)
        out.append(byte | (0 if done else 0x80))
        if done:
            return bytes(out)


def sections(module):
    if not module.startswith(MAGIC):
        raise FormatError("not a WebAssembly module (version 1)")
    at = len(MAGIC)
    while at < len(module):
        kind = module[at]
        size, start = read_leb128(module, at + 1)
        if start + size > len(module):
            raise FormatError(f"section {kind} runs past the end")
        yield kind, module[start:start + size]
        at = start + size


def data_segments(body):
    """The data section's segments as (address, bytes); only active segments of memory 0 at a constant
    address are expected of the linker."""
    count, at = read_leb128(body, 0)
    segments = []
    for _ in range(count):
        flags, at = read_leb128(body, at)
        if flags != 0 or body[at] != I32_CONST:
            raise FormatError("a data segment that is not active at a constant address")
        address, at = read_leb128(body, at + 1, signed=True)
        if body[at] != END:
            raise FormatError("a data segment's address is not a single constant")
        size, at = read_leb128(body, at + 1)
        segments.append((address, body[at:at + size]))
        at += size
    return segments


def find_ranges(segments, files):
    """Where each file's bytes lie in the memory the segments fill (zero where no segment writes)."""
    end = max((address + len(data) for address, data in segments), default=0)
    image = bytearray(end)
    for address, data in segments:
        image[address:address + len(data)] = data
    ranges = []
    for path in files:
        content = path.read_bytes()
        first = image.find(content)
        if not content or first < 0:
            raise FormatError(f"{path.name} is not in the module's data")
        if image.find(content, first + 1) >= 0:
            raise FormatError(f"{path.name} is in the module's data more than once")
        ranges.append((first, content))
    ranges.sort(key=lambda found: found[0])
    for (first, content), (following, _) in zip(ranges, ranges[1:]):
        if first + len(content) > following:
            raise FormatError("two of the files overlap in the module's data")
    return ranges


def without_ranges(segments, ranges):
    """The segments with the ranges' bytes cut out of them; memory there stays zero until they are copied."""
    kept = []
    for address, data in segments:
        pieces = [(address, address + len(data))]
        for first, content in ranges:
            last = first + len(content)
            pieces = [part for start, stop in pieces
                      for part in ((start, min(stop, first)), (max(start, last), stop)) if part[0] < part[1]]
        kept += [(start, data[start - address:stop - address]) for start, stop in pieces]
    return kept


def without_zero_runs(ranges):
    """The ranges' bytes as (address, bytes) records, leaving out the long runs of zeros (silence, in a
    recording) that memory already holds."""
    records = []
    for first, content in ranges:
        start = 0
        for gap in re.finditer(rb"\0{%d,}" % LONG_ZERO_RUN, content):
            if gap.start() > start:
                records.append((first + start, content[start:gap.start()]))
            start = gap.end()
        if start < len(content):
            records.append((first + start, content[start:]))
    return records


def section(kind, body):
    return bytes([kind]) + unsigned(len(body)) + body


def rewrite(module, files):
    parts = list(sections(module))
    data_sections = [body for kind, body in parts if kind == DATA]
    if not data_sections:
        raise FormatError("the module has no data section")
    segments = data_segments(data_sections[0])
    ranges = find_ranges(segments, files)
    kept = without_ranges(segments, ranges)
    new_bodies = {
        DATA: unsigned(len(kept)) + b"".join(
            b"\0" + bytes([I32_CONST]) + signed(address) + bytes([END]) + unsigned(len(data)) + data
            for address, data in kept),
        # The data count section, which precedes the code, must agree with the data section's new count.
        DATA_COUNT: unsigned(len(kept)),
    }
    trailing = unsigned(len(SECTION_NAME)) + SECTION_NAME + b"".join(
        struct.pack("<II", address, len(data)) + data for address, data in without_zero_runs(ranges))
    return MAGIC + b"".join(section(kind, new_bodies.get(kind, body)) for kind, body in parts) + \
        section(CUSTOM, trailing)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("module", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("files", type=Path, nargs="+")
    args = parser.parse_args()
    try:
        args.output.write_bytes(rewrite(args.module.read_bytes(), args.files))
    except (FormatError, OSError) as error:
        sys.exit(f"wasm_trailing_data: {args.module}: {error}")


if __name__ == "__main__":
    main()
