"""The installer under the tree's Wine, for everyone and for the current user: a silent install puts
Kordevan.exe, its Start-menu shortcut and its Apps & features entry in place, the installed program
starts, and the silent uninstall the entry names takes every one of them away again."""

import argparse
import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine  # noqa: E402

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Kordevan"


def windows(*command, check=True, output=False):
    """Runs a Windows program of the prefix to its end. Its output is read only when asked for: a
    program that starts others (the uninstaller) hands them its pipes, which they keep."""
    result = subprocess.run(wine.command(ARGS.wine_state, *command), env=ENV, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE if output else subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, text=True, timeout=120)
    if check and result.returncode != 0:
        raise AssertionError("%s ended with status %d" % (command, result.returncode))
    return result


def uninstall_entry(hive):
    """{value name: data} of the Apps & features entry in HKLM or HKCU; None when there is none."""
    result = windows("reg", "query", hive + "\\" + UNINSTALL_KEY, check=False, output=True)
    if result.returncode != 0:
        return None
    entry = {}
    for line in result.stdout.splitlines():
        fields = line.strip().split(None, 2)
        if len(fields) == 3 and fields[1].startswith("REG_"):
            entry[fields[0]] = int(fields[2], 0) if fields[1] == "REG_DWORD" else fields[2]
    return entry


def unix_path(path):
    """A C:\\ path of the prefix as a path of this machine."""
    drive, rest = path.split(":", 1)
    assert drive.upper() == "C", path
    return os.path.join(ENV["WINEPREFIX"], "drive_c", *rest.strip("\\").split("\\"))


def shortcuts():
    """Every Kordevan.lnk in the prefix, relative to drive_c."""
    drive = os.path.join(ENV["WINEPREFIX"], "drive_c")
    return sorted(os.path.relpath(os.path.join(folder, "Kordevan.lnk"), drive)
                  for folder, _, files in os.walk(drive) if "Kordevan.lnk" in files)


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.2)


class InstallerTest(unittest.TestCase):
    CASES = [
        # (how the installer is told, the hive of its entry, where its shortcut goes)
        ("/AllUsers", "HKLM", "ProgramData"),
        ("/CurrentUser", "HKCU", "users"),
    ]

    def test_silent_install_start_and_uninstall(self):
        for mode, hive, shortcut_root in self.CASES:
            with self.subTest(mode=mode):
                self.assertIsNone(uninstall_entry(hive))
                self.assertEqual(shortcuts(), [])

                windows(ARGS.installer, "/S", mode)

                entry = uninstall_entry(hive)
                self.assertIsNotNone(entry, "no Apps & features entry")
                program = os.path.join(unix_path(entry["InstallLocation"]), "Kordevan.exe")
                self.assertEqual(entry["DisplayName"], "Kordevan")
                self.assertEqual(entry["DisplayVersion"], ARGS.version)
                self.assertEqual(entry["Publisher"], "The Kordevan developers")
                self.assertEqual(unix_path(entry["DisplayIcon"].rsplit(",", 1)[0]), program)
                self.assertTrue(os.path.isfile(program))
                # In KiB, as Windows reads it: the installed program and its uninstaller.
                self.assertGreaterEqual(entry["EstimatedSize"], os.path.getsize(program) // 1024)
                self.assertLess(entry["EstimatedSize"], os.path.getsize(program) // 1024 + 1024)
                self.assertEqual([s.split(os.sep)[0] for s in shortcuts()], [shortcut_root])

                self.starts(program)

                windows(*entry["QuietUninstallString"].replace('"', "").rsplit(" ", 2))
                # The uninstaller runs on from a copy of itself, so that it can delete the original.
                wait_for(lambda: not os.path.exists(os.path.dirname(program)), 60, "the uninstaller")
                self.assertIsNone(uninstall_entry(hive))
                self.assertEqual(shortcuts(), [])

    def starts(self, program):
        """The installed program opens its window; then it is ended."""
        process = subprocess.Popen(wine.command(ARGS.wine_state, program), env=ENV, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def window_shown():
                self.assertIsNone(process.poll(), "the installed program ended at start")
                return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kordevan$"], env=ENV,
                                      capture_output=True, text=True).stdout.strip() != ""
            wait_for(window_shown, 60, "the installed program's window")
        finally:
            process.kill()
            process.wait()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--wine-state", required=True)
    ARGS, rest = parser.parse_known_args()
    ENV = dict(os.environ, **wine.environment(ARGS.wine_state))
    unittest.main(argv=[sys.argv[0], *rest])
