"""The Debian package: built by CPack from the configured build, clean under lintian, with its
dependencies declared, its files in place, and its executable starting from where it was unpacked.
Runs in a virtual X server (xvfb-run) for the start."""

import argparse
import glob
import os
import subprocess
import sys
import tempfile
import unittest

from desktop import Program
from installed_tree import InstalledTreeChecks


def control_field(package, name):
    return subprocess.run(["dpkg-deb", "--field", package, name], check=True, capture_output=True,
                          text=True).stdout.strip()


class PackageTest(InstalledTreeChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.workspace = tempfile.TemporaryDirectory(prefix="kordevan-package-")
        subprocess.run([ARGS.cpack, "--config", os.path.join(ARGS.build_dir, "CPackConfig.cmake"),
                        "-B", cls.workspace.name], cwd=ARGS.build_dir, check=True, stdout=subprocess.DEVNULL)
        packages = glob.glob(os.path.join(cls.workspace.name, "*.deb"))
        if len(packages) != 1:
            raise AssertionError("expected one package, found " + repr(packages))
        cls.package = packages[0]
        root = os.path.join(cls.workspace.name, "root")
        subprocess.run(["dpkg-deb", "--extract", cls.package, root], check=True)
        cls.prefix = os.path.join(root, "usr")
        cls.app_id = ARGS.app_id
        cls.version = ARGS.version

    @classmethod
    def tearDownClass(cls):
        cls.workspace.cleanup()

    def test_lintian_finds_no_errors(self):
        lintian = subprocess.run(["lintian", "--fail-on", "error", self.package], capture_output=True, text=True)
        self.assertEqual(lintian.returncode, 0, lintian.stdout + lintian.stderr)

    def test_control_fields(self):
        architecture = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                                      text=True).stdout.strip()
        self.assertEqual(os.path.basename(self.package), f"kordevan_{self.version}_{architecture}.deb")
        self.assertEqual(control_field(self.package, "Architecture"), architecture)
        self.assertEqual(control_field(self.package, "Package"), "kordevan")
        self.assertEqual(control_field(self.package, "Version"), self.version)
        self.assertEqual(control_field(self.package, "Section"), "education")
        depends = {dependency.split()[0] for dependency in control_field(self.package, "Depends").split(", ")}
        # What the executable links, found by dpkg-shlibdeps (the Wayland client's libraries among them), the
        # fonts it asks for by name, and what libdecor loads: its plugin for the title bar.
        for needed in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1", "libwayland-client0",
                       "libwayland-cursor0", "libdecor-0-0", "fonts-liberation", "libdecor-0-plugin-1-cairo"):
            with self.subTest(package=needed):
                self.assertIn(needed, depends)
        # Nothing of a GPU's: the board is painted in software everywhere.
        for unneeded in ("libegl1", "libgl1"):
            with self.subTest(package=unneeded):
                self.assertNotIn(unneeded, depends)
        # What shows the error box: the X core fonts, or a dialog program.
        self.assertEqual(control_field(self.package, "Recommends"), "xfonts-base | zenity | kdialog")

    def test_installed_program_starts_and_closes(self):
        program = Program(self.path("bin", "kordevan"), ARGS.probe)
        try:
            self.assertEqual(program.title(), "Kordevan")
            self.assertEqual(program.close(), 0)
        finally:
            program.kill()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    for option in ("--cpack", "--build-dir", "--app-id", "--version", "--probe"):
        parser.add_argument(option, required=True)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
