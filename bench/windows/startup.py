#!/usr/bin/env python3
"""Kordevan.exe's start-up under Wine against the floor, a bare Win32 window of the same kind and size
(bare_win32.c), interleaved in one run on the build tree's Wine and display: from starting the process
to the first moment its window shows the board's blue at client (2, 2) and the white Monday panel at
(50, 185). Prints the medians and their ratio; only the ratio of one run means much on a shared machine.

    bench/windows/startup.py --program build-windows/Kordevan.exe \
        --floor build-windows/bench/windows/bench_bare_win32.exe --wine-state build-windows/wine
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "windows"), os.path.join(HERE, "..", "..", "tests", "windows", "e2e")]

import wine  # noqa: E402
from wine_desktop import Screenshot, client_area, run  # noqa: E402

BLUE, WHITE = (0, 0, 255), (255, 255, 255)
BOARD_PIXELS = (((2, 2), BLUE), ((50, 185), WHITE))


class RootPixels:
    """Single pixels of the screen, read straight from the X server: cheap enough to poll every millisecond."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetImage.restype = ctypes.POINTER(ctypes.c_int)
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def at(self, x, y):
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, all_planes, z_pixmap)
        # XImage begins with width, height, xoffset, format, then the pointer to the pixels (32 bits, BGRX).
        data = ctypes.cast(image, ctypes.POINTER(ctypes.c_int * 4)).contents
        pointer = ctypes.cast(ctypes.addressof(data) + 4 * ctypes.sizeof(ctypes.c_int), ctypes.POINTER(ctypes.c_void_p))
        pixels = pointer.contents.value
        blue, green, red = ctypes.string_at(pixels, 3)
        self.x11.XFree(pixels)
        self.x11.XFree(image)
        return red, green, blue


class Subject:
    def __init__(self, name, path, state):
        self.name = name
        self.command = wine.command(state, path)
        self.times = []
        self.points = None

    def start(self):
        return subprocess.Popen(self.command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def locate(self):
        """Starts it once, untimed, to find where its client area lies on the screen."""
        process = self.start()
        try:
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                                       capture_output=True, text=True).stdout.split()
                if found:
                    geometry = run("xwininfo", "-id", found[0])
                    outer = [int(geometry.split(label)[1].split()[0])
                             for label in ("Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:")]
                    area = client_area(Screenshot(), *outer)
                    if area:
                        self.points = [((area[0] + x, area[1] + y), colour) for (x, y), colour in BOARD_PIXELS]
                        return
                time.sleep(0.05)
            raise RuntimeError(self.name + " never showed its window")
        finally:
            stop(process)

    def measure(self, screen):
        for (x, y), _ in self.points:
            while screen.at(x, y) != (0, 0, 0):  # the last round's window still going
                time.sleep(0.01)
        started = time.perf_counter()
        process = self.start()
        try:
            while not all(screen.at(x, y) == colour for (x, y), colour in self.points):
                if process.poll() is not None:
                    raise RuntimeError(self.name + " ended before its first frame")
                time.sleep(0.001)
            self.times.append((time.perf_counter() - started) * 1000)
        finally:
            stop(process)


def stop(process):
    process.kill()
    process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", required=True, help="Kordevan.exe")
    parser.add_argument("--floor", required=True, help="the bare Win32 window's executable")
    parser.add_argument("--wine-state", required=True, help="the build tree's Wine directory (wine.py start)")
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()
    os.environ.update(wine.environment(args.wine_state))

    subjects = [Subject("Kordevan.exe", args.program, args.wine_state), Subject("bare Win32 window", args.floor, args.wine_state)]
    for subject in subjects:
        subject.locate()
    screen = RootPixels()
    for round_number in range(args.rounds):
        # Alternating which goes first, so that neither always follows the other.
        for subject in subjects[round_number % 2:] + subjects[:round_number % 2]:
            subject.measure(screen)

    kordevan, floor = (statistics.median(subject.times) for subject in subjects)
    print("start-up under Wine, process start to the first frame, median of %d:" % args.rounds)
    for subject in subjects:
        print("  %-18s %7.1f ms  (min %.1f, max %.1f)" % (subject.name, statistics.median(subject.times),
                                                        min(subject.times), max(subject.times)))
    print("  ratio Kordevan.exe / bare window: %.2f" % (kordevan / floor))


if __name__ == "__main__":
    main()
