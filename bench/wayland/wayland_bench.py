#!/usr/bin/env python3
"""Kordevan and the floor as native Wayland clients: start-up, memory and idle, interleaved, under a weston
nested in a virtual X server of this script's own (weston's X11 backend, one output at scale 1, as the X11
figures are taken at 1), measured by bench_wayland_probe from weston's output window. Prints one table of
medians and ratios against the floor on Wayland, the figures to set beside the X11 table of bench/run.py.

    bench/wayland/wayland_bench.py --build-dir build-bench [--rounds 15] [--idle-rounds 3]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from own_x_server import in_own_x_server  # noqa: E402  (bench/, above)

SCREEN = "-screen 0 1280x1024x24 -nolisten tcp -noreset"
PROGRAMS = ["kordevan", "floor"]
# (figure, label, unit scale, goal on Kordevan / floor or on Kordevan's own figure)
ROWS = [
    ("startup_ms", "start-up: exec to the first frame on weston's output (ms)", 1, ("ratio", 1.3)),
    ("rss_start_kb", "memory: peak RSS half a second after it (MB)", 1 / 1024, ("ratio", 1.3)),
    ("idle_wakeups", "idle: wake-ups in 5 s, from 10 s after the first frame", 1, ("at most", 0)),
    ("idle_cpu_ms", "idle: CPU in those 5 s (ms)", 1, ("at most", 0)),
]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True, help="a Release tree built with -DKORDEVAN_BUILD_BENCH=ON")
    parser.add_argument("--rounds", type=int, default=15, help="start-ups of each program")
    parser.add_argument("--idle-rounds", type=int, default=3, help="of those, how many also wait to measure idle")
    return parser.parse_args()


def weston_output(runtime):
    """Starts weston; returns its process and the X window it draws its output in."""
    server = subprocess.Popen(["weston", "--no-config", "--backend=x11-backend.so", "--width=1280", "--height=1024",
                               "--socket=kordevan-bench", "--idle-time=0"],
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
        windows = [line.split()[0] for line in tree.splitlines() if '"Weston Compositor' in line]
        if windows and os.path.exists(os.path.join(runtime, "kordevan-bench")):
            if wait_for_output(windows[0], lambda pixels: pixels.strip(b"\0"), "its shell's background"):
                return server, windows[0]
            break
        time.sleep(0.1)
    server.kill()
    sys.exit("wayland bench: weston did not start")


def output_pixels(output):
    """The RGB bytes of weston's output window."""
    return subprocess.run(["import", "-silent", "-window", output, "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def without_board(pixels):
    """No pixel of the board's blue: no window of a round left on the output."""
    blue, start = bytes((0, 0, 255)), pixels.find(bytes((0, 0, 255)))
    while start >= 0:
        if start % 3 == 0:
            return False
        start = pixels.find(blue, start + 1)
    return True


def wait_for_output(output, shows, what, timeout=20):
    """Until weston's output shows what `shows` looks for and has come to rest (weston fades its desktop
    in and windows out): two grabs in a row alike. False, with a word on standard error, if it never does."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        pixels = output_pixels(output)
        if pixels == last and shows(pixels):
            return True
        last = pixels
        time.sleep(0.1)
    print(f"wayland bench: weston's output never showed {what}", file=sys.stderr)
    return False


def main():
    arguments = parse_arguments()
    in_own_x_server(SCREEN)
    build = os.path.abspath(arguments.build_dir)
    commands = {"kordevan": [os.path.join(build, "kordevan")], "floor": [os.path.join(build, "bench", "bench_floor")]}
    probe = os.path.join(build, "bench", "bench_wayland_probe")
    for path in [probe] + [command[0] for command in commands.values()]:
        if not os.path.exists(path):
            sys.exit(f"wayland bench: {path} is missing; build with -DKORDEVAN_BUILD_BENCH=ON first (make bench does)")
    figures = {program: {} for program in PROGRAMS}
    faults = []
    with tempfile.TemporaryDirectory(prefix="kordevan-bench-weston-") as runtime:
        os.chmod(runtime, 0o700)
        server, output = weston_output(runtime)
        # A Wayland client only: the floor would take X11 first.
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="kordevan-bench",
                           SDL_VIDEODRIVER="wayland", SDL_AUDIODRIVER="dummy")
        try:
            for number in range(arguments.rounds):
                idle = number < arguments.idle_rounds
                order = PROGRAMS if number % 2 == 0 else PROGRAMS[::-1]
                for program in order:
                    options = ["--idle-wait", "10000", "--idle-span", "5000"] if idle else []
                    result = subprocess.run([probe, "--output", output, *options, "--", *commands[program]],
                                            env=environment, capture_output=True, text=True, check=False)
                    values = dict(line.split("=", 1) for line in result.stdout.split())
                    if result.returncode != 0 or float(values.get("exit_status", 1)) != 0:
                        faults.append(f"{program}: {result.stderr.strip()[:200]} (probe {result.returncode})")
                    for name, value in values.items():
                        figures[program].setdefault(name, []).append(float(value))
                    # weston takes the closed window away before the next one opens.
                    if not wait_for_output(output, without_board, "the closed window gone"):
                        faults.append(f"{program}: its window stayed on weston's output")
        finally:
            server.terminate()
            server.wait(10)
    print(f"Kordevan on Wayland (weston {weston_version()}, output scale 1): medians of {arguments.rounds} "
          f"start-ups, {arguments.idle_rounds} of them idle")
    print("| figure | Kordevan | floor | Kordevan / floor | goal |\n|---|---|---|---|---|")
    failed = bool(faults)
    for name, label, unit, (kind, limit) in ROWS:
        kordevan, floor = (statistics.median(figures[p][name]) if figures[p].get(name) else None for p in PROGRAMS)
        if kordevan is None or floor is None:
            continue
        ratio = kordevan / floor if floor else None
        meets = ratio is not None and ratio <= limit if kind == "ratio" else kordevan <= limit
        failed |= not meets
        ratio_text = f"{ratio:.2f}" if ratio is not None else ""
        print(f"| {label} | {kordevan * unit:.3g} | {floor * unit:.3g} | {ratio_text} | {kind} {limit:g} "
              f"{'met' if meets else 'MISSED'} |")
    for fault in faults:
        print("fault:", fault)
    return 1 if failed else 0


def weston_version():
    return subprocess.run(["weston", "--version"], capture_output=True, text=True).stdout.split()[-1]


if __name__ == "__main__":
    sys.exit(main())
