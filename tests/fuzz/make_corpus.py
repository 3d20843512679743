#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: small WAV files the reader plays, in each format it knows, and
broken ones it must refuse. Run it from anywhere; it rewrites corpus/ beside it."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
RECORDING = os.path.join(HERE, "..", "..", "resources", "recordings", "NUM_1.wav")

PCM, FLOAT, EXTENSIBLE = 0x0001, 0x0003, 0xFFFE
PCM_GUID_TAIL = bytes.fromhex("000000001000800000aa00389b71")


def fmt(tag, channels, rate, bits, align=None):
    align = channels * (bits // 8) if align is None else align
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


def extensible(channels, rate, bits, subformat):
    return fmt(EXTENSIBLE, channels, rate, bits) + struct.pack("<HHIH", 22, bits, 0, subformat) + PCM_GUID_TAIL


def chunk(chunk_id, body, declared=None):
    size = len(body) if declared is None else declared
    return chunk_id + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 and declared is None else b"")


def riff(*chunks, declared=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if declared is None else declared) + body


def ramp(count):
    return bytes((i * 37 + 11) & 0xFF for i in range(count))


def speech(sample_bytes):
    """A short cut of a committed recording, from the middle of the word, as its samples."""
    with open(RECORDING, "rb") as wav:
        data = wav.read()
    start = data.index(b"data") + 8
    middle = start + (len(data) - start) // 2 & ~1
    return data[middle:middle + sample_bytes]


def seeds():
    pcm16 = fmt(PCM, 1, 22050, 16)
    good = riff(chunk(b"fmt ", pcm16), chunk(b"data", ramp(64)))
    return {
        # Played: the program's own format, cut from a recording, and the other sample sizes.
        "valid-pcm16-mono-22050-speech.wav": riff(chunk(b"fmt ", pcm16), chunk(b"data", speech(400))),
        "valid-pcm8-stereo-44100.wav": riff(chunk(b"fmt ", fmt(PCM, 2, 44100, 8)), chunk(b"data", ramp(64))),
        "valid-pcm32-stereo-48000.wav": riff(chunk(b"fmt ", fmt(PCM, 2, 48000, 32)), chunk(b"data", ramp(128))),
        "valid-extensible-pcm16-stereo.wav": riff(chunk(b"fmt ", extensible(2, 48000, 16, 1)), chunk(b"data", ramp(64))),
        # Read, but no SDL format holds the samples, or SDL takes no more channels.
        "valid-pcm24-stereo-48000.wav": riff(chunk(b"fmt ", fmt(PCM, 2, 48000, 24)), chunk(b"data", ramp(60))),
        "valid-pcm16-9-channels.wav": riff(chunk(b"fmt ", fmt(PCM, 9, 22050, 16)), chunk(b"data", ramp(72))),
        # Played, with the chunks laid out unusually.
        "valid-list-and-odd-chunk-before-fmt.wav":
            riff(chunk(b"LIST", ramp(21)), chunk(b"fmt ", pcm16), chunk(b"data", ramp(64))),
        "valid-fmt-after-data.wav": riff(chunk(b"data", ramp(64)), chunk(b"fmt ", pcm16)),
        "valid-odd-data-without-padding.wav":
            riff(chunk(b"fmt ", fmt(PCM, 1, 8000, 8)), chunk(b"data", ramp(3)), declared=39)[:47],
        "valid-partial-last-frame-and-trailing-bytes.wav":
            riff(chunk(b"fmt ", fmt(PCM, 2, 22050, 16)), chunk(b"data", ramp(66))) + ramp(7),
        # Refused.
        "broken-truncated-in-data.wav": good[:60],
        "broken-truncated-in-fmt.wav": good[:30],
        "broken-riff-size-past-the-end.wav": riff(chunk(b"fmt ", pcm16), chunk(b"data", ramp(64)), declared=0x7FFFFFFF),
        "broken-data-size-past-the-end.wav": riff(chunk(b"fmt ", pcm16), chunk(b"data", ramp(64), declared=0xFFFFFFFF)),
        "broken-chunk-size-wraps.wav":
            riff(chunk(b"junk", b"", declared=0xFFFFFFF4), chunk(b"fmt ", pcm16), chunk(b"data", ramp(64))),
        "broken-float-format.wav": riff(chunk(b"fmt ", fmt(FLOAT, 1, 22050, 32)), chunk(b"data", ramp(64))),
        "broken-extensible-float.wav": riff(chunk(b"fmt ", extensible(1, 22050, 32, 3)), chunk(b"data", ramp(64))),
        "broken-zero-channels.wav": riff(chunk(b"fmt ", fmt(PCM, 0, 22050, 16, 2)), chunk(b"data", ramp(64))),
        "broken-block-align.wav": riff(chunk(b"fmt ", fmt(PCM, 2, 22050, 16, 2)), chunk(b"data", ramp(64))),
        "broken-no-data.wav": riff(chunk(b"fmt ", pcm16)),
        "broken-not-wave.wav": b"RIFF" + good[4:8] + b"AVI " + good[12:],
    }


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name in os.listdir(CORPUS):
        os.unlink(os.path.join(CORPUS, name))
    for name, data in seeds().items():
        with open(os.path.join(CORPUS, name), "wb") as seed:
            seed.write(data)


if __name__ == "__main__":
    main()
