"""The Wine harness's decision, made when the tests start: a tree whose programs Wine cannot run here has
its Wine tests skipped with the reason, never failed, and one it can run gets them run. Fake loaders stand
in for Wine's: one the kernel runs, one it refuses as it refuses 32-bit programs on a 64-bit-only kernel."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import wine  # noqa: E402

HARNESS = os.path.join(HERE, "wine.py")


def executable(directory, name, content):
    path = os.path.join(directory, name)
    with open(path, "wb") as file:
        file.write(content)
    os.chmod(path, 0o755)
    return path


class Decision(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)
        root = self.directory.name
        self.runs = executable(root, "runs", b"#!/bin/sh\nexit 0\n")
        # The header of a 32-bit i386 program, and nothing after it: no kernel runs it.
        self.refused = executable(root, "refused", b"\x7fELF\x01\x01\x01" + bytes(9) + b"\x02\x00\x03\x00" + bytes(32))
        self.no_emulator = os.path.join(root, "empty-cache")
        self.state = os.path.join(root, "wine")
        os.makedirs(self.state)
        with open(os.path.join(self.state, "config.json"), "w") as file:
            json.dump({"arch": "i686"}, file)

    def decide(self, arch, loader, qemu_dir):
        with mock.patch.dict(wine.LOADERS, {arch: loader}), mock.patch.object(wine, "QEMU_DIR", qemu_dir):
            return wine.decide(arch)

    def test_each_way_wine_can_or_cannot_run(self):
        missing = os.path.join(self.directory.name, "missing")
        cases = [
            ("i686", self.runs, self.no_emulator, "native", "runs i686 programs"),
            ("x86_64", self.runs, self.no_emulator, "native", "runs x86_64 programs"),
            ("i686", missing, self.no_emulator, "none", "not installed"),
            ("i686", self.refused, self.no_emulator, "none", "no qemu-i386 in " + self.no_emulator),
            ("x86_64", self.refused, self.no_emulator, "none", "does not start here"),
        ]
        for arch, loader, qemu_dir, mode, why in cases:
            with self.subTest(arch=arch, loader=os.path.basename(loader)):
                decided, reason = self.decide(arch, loader, qemu_dir)
                self.assertEqual(decided, mode, reason)
                self.assertIn(why, reason)

    def emulator(self, directory, status):
        directory = os.path.join(self.directory.name, directory)
        os.makedirs(directory)
        executable(directory, "qemu-i386", b"#!/bin/sh\nexit %d\n" % status)
        with open(os.path.join(directory, "version"), "w") as file:
            file.write("1:10.0.2\n")
        return directory

    def test_an_emulator_that_cannot_be_registered_or_cannot_run_wine_is_a_reason_to_skip(self):
        failing = self.emulator("failing", 1)
        cases = [
            # binfmt_misc's fields are separated by colons: no interpreter path can hold one.
            (self.emulator("qemu:unregistrable", 0), "could not be registered"),
            (failing, "does not start under"),
        ]
        registrable = wine._starts(wine._namespace(os.path.join(failing, "qemu-i386")) + ["true"]) is None
        for qemu_dir, why in cases:
            with self.subTest(qemu_dir=qemu_dir):
                if qemu_dir == failing and not registrable:
                    self.skipTest("this kernel gives a user namespace no binfmt_misc of its own (Linux 6.7)")
                mode, reason = self.decide("i686", self.refused, qemu_dir)
                self.assertEqual(mode, "none")
                self.assertIn(why, reason)

    def harness(self, *arguments):
        return subprocess.run([sys.executable, HARNESS, *arguments], capture_output=True, text=True, timeout=60)

    def test_a_tree_wine_cannot_run_skips_its_tests_with_the_reason(self):
        with mock.patch.dict(wine.LOADERS, {"i686": self.refused}), \
                mock.patch.object(wine, "QEMU_DIR", self.no_emulator):
            self.assertFalse(wine.start(self.state))
        self.assertFalse(os.path.exists(os.path.join(self.state, "running.json")), "a display was started")

        test = self.harness("test", self.state, "sh", "-c", "exit 3")
        self.assertEqual(test.returncode, wine.SKIP)
        self.assertIn("no qemu-i386 in " + self.no_emulator, test.stdout)
        self.assertIn("skipped: this kernel runs no 32-bit programs", self.harness("report", self.state).stdout)

    def test_a_tree_wine_runs_runs_its_tests(self):
        with open(os.path.join(self.state, "mode.json"), "w") as file:
            json.dump({"mode": "emulated", "why": "as decided"}, file)
        self.assertEqual(self.harness("test", self.state, "sh", "-c", "exit 3").returncode, 3)
        self.assertIn("ran emulated: as decided", self.harness("report", self.state).stdout)


if __name__ == "__main__":
    unittest.main()
