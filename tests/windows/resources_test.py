"""Kordevan.exe's resources, read back from the PE file with icoutils' wrestool: the recordings byte for
byte, MAINICON's sizes, the version record and the manifest."""

import argparse
import os
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree

# The systems the manifest declares the program for, each by the Id Windows knows it by.
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def resource(type_, name):
    """The raw bytes of one resource; empty when the executable has none of that type and name."""
    return subprocess.run([ARGS.wrestool, "--extract", "--raw", "--type=" + str(type_), "--name=" + str(name), ARGS.program],
                          check=True, capture_output=True).stdout


def version_strings(record):
    """{key: value} of the version record's string table: UTF-16 keys and values, each NUL-terminated."""
    text = record.decode("utf-16-le", errors="replace")
    strings = {}
    for key in ("CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
                "OriginalFilename", "ProductName", "ProductVersion"):
        at = text.find(key + "\0")
        if at < 0:
            continue
        value = text[at + len(key) + 1:].lstrip("\0")
        strings[key] = value[:value.index("\0")]
    return strings


class ResourcesTest(unittest.TestCase):
    def test_every_recording_is_embedded_byte_for_byte(self):
        for number in range(1, 20):
            with self.subTest(recording=number):
                with open(os.path.join(ARGS.source, "resources", "recordings", "NUM_%d.wav" % number), "rb") as wav:
                    self.assertEqual(resource("WAVE", "NUM_%d" % number), wav.read())
        self.assertEqual(resource("WAVE", "NUM_20"), b"")

    def test_main_icon_holds_the_four_sizes(self):
        group = resource(14, "MAINICON")
        _, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual(kind, 1)
        # GRPICONDIRENTRY: width and height as a byte each (0 for 256), then 12 more bytes.
        sizes = [struct.unpack_from("<BB", group, 6 + 14 * i) for i in range(count)]
        self.assertEqual(sorted(sizes), [(16, 16), (32, 32), (48, 48), (128, 128)])

    def test_version_record_numbers_and_strings(self):
        record = resource(16, 1)
        fixed = record.index(struct.pack("<I", 0xFEEF04BD))
        words = struct.unpack_from("<13I", record, fixed)
        file_version = (words[2] >> 16, words[2] & 0xFFFF, words[3] >> 16, words[3] & 0xFFFF)
        product_version = (words[4] >> 16, words[4] & 0xFFFF, words[5] >> 16, words[5] & 0xFFFF)
        self.assertEqual(file_version, (1, 0, 0, 1))
        self.assertEqual(product_version, (1, 0, 0, 0))
        self.assertEqual(words[9], 1)  # VFT_APP

        strings = version_strings(record)
        self.assertEqual(strings["ProductName"], "Kordevan")
        self.assertEqual(strings["OriginalFilename"], "Kordevan.exe")
        self.assertEqual(strings["FileVersion"], "1.0.0.1")
        self.assertEqual(strings["ProductVersion"], "1.0.0.0")
        self.assertIn("Greek", strings["FileDescription"])
        self.assertIn("©", strings["LegalCopyright"])
        self.assertTrue(strings["CompanyName"])

    def test_manifest_asks_for_per_monitor_dpi_windows_7_to_11_and_the_invokers_rights(self):
        manifest = ElementTree.fromstring(resource(24, 1))
        everything = list(manifest.iter())

        def named(tag):
            return [element for element in everything if element.tag.endswith("}" + tag)]

        self.assertEqual([e.text.split(",")[0].strip() for e in named("dpiAwareness")], ["PerMonitorV2"])
        # Windows 8.1 reads the older setting: per monitor too.
        self.assertEqual([e.text for e in named("dpiAware")], ["true/pm"])
        self.assertEqual(sorted(SUPPORTED_OS[e.get("Id")] for e in named("supportedOS")), sorted(SUPPORTED_OS.values()))
        self.assertEqual([e.get("level") for e in named("requestedExecutionLevel")], ["asInvoker"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--wrestool", required=True)
    parser.add_argument("--source", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
