"""What an installation of Kordevan holds under its prefix, checked file by file and by the desktop's
own validators: the same checks for `cmake --install` and for the Debian package's contents."""

import configparser
import gzip
import os
import struct
import subprocess
import xml.etree.ElementTree as ElementTree

ICON_SIZES = (16, 32, 48, 128)


def png_size(path):
    with open(path, "rb") as image:
        header = image.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise AssertionError(path + " is not a PNG image")
    return struct.unpack(">II", header[16:24])


def validator(*command):
    """Runs a validator; returns (status, everything it printed)."""
    done = subprocess.run(command, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class InstalledTreeChecks:
    """Mixed into a TestCase whose setUpClass sets `prefix` (the installed /usr or /usr/local as it
    lies on disk), `app_id` and `version`."""

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def desktop_entry_path(self):
        return self.path("share", "applications", self.app_id + ".desktop")

    def metainfo_path(self):
        return self.path("share", "metainfo", self.app_id + ".metainfo.xml")

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.desktop_entry_path(), encoding="utf-8")
        return entry["Desktop Entry"]

    def test_files_are_in_place(self):
        program = self.path("bin", "kordevan")
        self.assertTrue(os.access(program, os.X_OK), program + " is not an executable")
        for path in (self.desktop_entry_path(), self.metainfo_path()):
            self.assertTrue(os.path.isfile(path), path + " is missing")
        for size in ICON_SIZES:
            icon = self.path("share", "icons", "hicolor", f"{size}x{size}", "apps", self.app_id + ".png")
            with self.subTest(icon=icon):
                self.assertEqual(png_size(icon), (size, size))
        with gzip.open(self.path("share", "man", "man1", "kordevan.1.gz"), "rt") as manual:
            self.assertIn("kordevan", manual.read())

    def test_desktop_entry_is_valid_and_starts_what_is_installed(self):
        status, output = validator("desktop-file-validate", self.desktop_entry_path())
        self.assertEqual((status, output), (0, ""))
        entry = self.desktop_entry()
        self.assertEqual(entry["Name"], "Kordevan")
        self.assertTrue(os.path.isfile(self.path("bin", entry["Exec"].split()[0])))
        for size in ICON_SIZES:
            icon = self.path("share", "icons", "hicolor", f"{size}x{size}", "apps", entry["Icon"] + ".png")
            self.assertTrue(os.path.isfile(icon), icon + " is missing")
        # Launchers and docks match the running window to its entry by the window's X11 class.
        self.assertEqual(entry["StartupWMClass"], "kordevan")

    def test_metainfo_is_valid_and_describes_this_release(self):
        status, output = validator("appstreamcli", "validate", "--no-net", self.metainfo_path())
        self.assertEqual(status, 0, output)
        # The tree check also finds the desktop entry the metainfo launches.
        status, output = validator("appstreamcli", "validate-tree", "--no-net", self.prefix)
        self.assertEqual(status, 0, output)
        self.assertIn(os.path.basename(self.metainfo_path()), output)
        component = ElementTree.parse(self.metainfo_path()).getroot()
        self.assertEqual(component.findtext("id"), self.app_id)
        self.assertEqual(component.find("releases/release").get("version"), self.version)
        self.assertTrue(component.findtext("screenshots/screenshot/image").startswith("https://"))
