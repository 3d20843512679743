"""scripts/wasm_trailing_data.py on small modules: the memory the program has once the page has copied the
trailing records in is the memory the module gave it before, and what it cannot move it refuses."""

import struct
import sys
import unittest
from pathlib import Path
from tempfile import TemporaryDirectory

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))

import wasm_trailing_data as trailing  # noqa: E402

MEMORY_SECTION = trailing.section(5, b"\x01\x00\x01")  # one memory of one page


def active(address, data):
    return b"\0" + bytes([trailing.I32_CONST]) + trailing.signed(address) + bytes([trailing.END]) + \
        trailing.unsigned(len(data)) + data


def module(segments, raw_segments=None):
    body = raw_segments if raw_segments is not None else b"".join(active(*segment) for segment in segments)
    count = len(segments) if raw_segments is None else 1
    return trailing.MAGIC + MEMORY_SECTION + trailing.section(trailing.DATA, trailing.unsigned(count) + body)


def memory_after_copy(rewritten):
    """The memory image instantiation gives, with the trailing records copied over it, as the page does;
    and whether the trailing section came last."""
    image = bytearray(65536)
    parts = list(trailing.sections(rewritten))
    for kind, body in parts:
        if kind == trailing.DATA:
            for address, data in trailing.data_segments(body):
                image[address:address + len(data)] = data
    kind, body = parts[-1]
    assert kind == trailing.CUSTOM
    name_length, at = trailing.read_leb128(body, 0)
    assert body[at:at + name_length] == trailing.SECTION_NAME
    at += name_length
    while at < len(body):
        address, length = struct.unpack_from("<II", body, at)
        image[address:address + length] = body[at + 8:at + 8 + length]
        at += 8 + length
    return image, [kind for kind, _ in parts]


def memory_of(segments):
    image = bytearray(65536)
    for address, data in segments:
        image[address:address + len(data)] = data
    return image


class TrailingDataTest(unittest.TestCase):
    def setUp(self):
        self.folder = TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def file(self, name, content):
        path = Path(self.folder.name) / name
        path.write_bytes(content)
        return path

    def test_the_memory_after_the_copy_is_the_memory_before(self):
        # A recording with a long silence, laid out by the linker in two segments around it, and one
        # in a single segment next to the program's own data, which stays in the module.
        first = b"RIFF" + b"\x01" * 40 + b"\0" * 40 + b"\x02" * 20
        second = b"RIFF" + bytes(range(1, 200))
        segments = [(16, b"the program's own data"), (64, first[:44]), (148, first[84:]),
                    (256, b"more of it" + b"\0" * 6 + second)]
        rewritten = trailing.rewrite(module(segments),
                                     [self.file("first.wav", first), self.file("second.wav", second)])

        image, kinds = memory_after_copy(rewritten)
        self.assertEqual(image, memory_of(segments))
        self.assertEqual(kinds, [5, trailing.DATA, trailing.CUSTOM])
        kept = dict(trailing.data_segments(dict(trailing.sections(rewritten))[trailing.DATA]))
        self.assertEqual(kept, {16: b"the program's own data", 256: b"more of it" + b"\0" * 6})
        self.assertNotIn(b"\0" * trailing.LONG_ZERO_RUN, rewritten[-len(first) - len(second):],
                         "the silence travels as a gap, not as zeros")

    def test_what_cannot_be_moved_is_refused(self):
        recording = b"RIFF" + b"\x07" * 30
        cases = {
            "the file is not in the data": (module([(16, b"something else")]), recording),
            "the file is there twice": (module([(16, recording), (128, recording)]), recording),
            "a passive segment": (module([], raw_segments=b"\x01" + trailing.unsigned(len(recording)) + recording),
                                  recording),
            "not a module": (b"\0elf", recording),
        }
        for name, (original, content) in cases.items():
            with self.subTest(name):
                with self.assertRaises(trailing.FormatError):
                    trailing.rewrite(original, [self.file("recording.wav", content)])


if __name__ == "__main__":
    unittest.main()
