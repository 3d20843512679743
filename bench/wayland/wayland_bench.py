#!/usr/bin/env python3
"""Kordevan as its own Wayland client beside a bare libwayland + libdecor client showing the same buffer
(bench_bare_wayland), the floor through SDL's Wayland renderer, and Kordevan on X11 in the same X server:
start-up, memory and idle, interleaved, under a weston nested in a virtual X server of this script's own
(weston's X11 backend, one output at scale 1, as the X11 figures are taken at 1), each measured by
bench_wayland_probe from the X window it shows in (weston's output, or the root window for X11): start-up,
memory, idle, and the CPU time of input from panel to panel. The floor has its audio device open (playing
silence), as Kordevan's is while it clicks: for input it is the events-only floor, as on X11. Prints one
table of medians, with Kordevan's ratio to the bare client and its difference from itself on X11.

    bench/wayland/wayland_bench.py --build-dir build-bench [--rounds 15] [--idle-rounds 3] [--sweep-events 3000]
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
PROGRAMS = ["kordevan", "x11", "bare", "floor"]
HEADINGS = {"kordevan": "Kordevan (Wayland)", "x11": "Kordevan (X11)", "bare": "bare client",
            "floor": "floor (SDL's renderer)"}
# (figure, label, unit scale, goals on Kordevan: at most `ratio` times the bare client's, at most `over`
# above its own on X11 (in the figure's unit), at most `limit`, at most `floor` times the floor's)
ROWS = [
    ("startup_ms", "start-up: exec to the first frame (ms)", 1, {"ratio": 1.3, "over": 0}),
    ("rss_start_kb", "memory: peak RSS half a second after it (MB)", 1 / 1024, {"over": 2}),
    ("idle_wakeups", "idle: wake-ups in 5 s, from 10 s after the first frame", 1, {"limit": 0}),
    ("idle_cpu_ms", "idle: CPU in those 5 s (ms)", 1, {"limit": 0}),
    ("sweep_cpu_ms", "input, panel to panel: CPU per 1,000 events (ms)", 1, {"floor": 2}),
]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True, help="a Release tree built with -DKORDEVAN_BUILD_BENCH=ON")
    parser.add_argument("--rounds", type=int, default=15, help="start-ups of each program")
    parser.add_argument("--idle-rounds", type=int, default=3, help="of those, how many also wait to measure idle")
    parser.add_argument("--sweep-events", type=int, default=3000,
                        help="pointer events from panel to panel in each round, 0.5 ms apart")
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
    commands = {"kordevan": [os.path.join(build, "kordevan")], "x11": [os.path.join(build, "kordevan")],
                "bare": [os.path.join(build, "bench", "bench_bare_wayland")],
                "floor": [os.path.join(build, "bench", "bench_floor"), "--audio"]}
    probe = os.path.join(build, "bench", "bench_wayland_probe")
    for path in [probe] + [command[0] for command in commands.values()]:
        if not os.path.exists(path):
            sys.exit(f"wayland bench: {path} is missing; build with -DKORDEVAN_BUILD_BENCH=ON first (make bench does)")
    figures = {program: {} for program in PROGRAMS}
    faults = []
    with tempfile.TemporaryDirectory(prefix="kordevan-bench-weston-") as runtime:
        os.chmod(runtime, 0o700)
        server, output = weston_output(runtime)
        # A Wayland client only (the floor would take X11 first), but for Kordevan on X11.
        wayland = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="kordevan-bench",
                       SDL_VIDEODRIVER="wayland", SDL_AUDIODRIVER="dummy")
        x11 = {key: value for key, value in wayland.items() if key != "WAYLAND_DISPLAY"}
        x11.update(SDL_VIDEODRIVER="x11")
        root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout.split("Window id: ")[1].split()[0]
        try:
            for number in range(arguments.rounds):
                idle = number < arguments.idle_rounds
                order = PROGRAMS if number % 2 == 0 else PROGRAMS[::-1]
                for program in order:
                    options = ["--idle-wait", "10000", "--idle-span", "5000"] if idle else []
                    if arguments.sweep_events > 0:
                        options += ["--sweep", str(arguments.sweep_events)]
                    shown_in = root if program == "x11" else output
                    result = subprocess.run([probe, "--output", shown_in, *options, "--", *commands[program]],
                                            env=x11 if program == "x11" else wayland, capture_output=True,
                                            text=True, check=False)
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
    print(f"Kordevan on Wayland (weston {weston_version()}, output scale 1) and on X11: medians of "
          f"{arguments.rounds} start-ups, {arguments.idle_rounds} of them idle, each with "
          f"{arguments.sweep_events} pointer events from panel to panel")
    print("| figure | " + " | ".join(HEADINGS[p] for p in PROGRAMS) + " | Kordevan / bare | Kordevan - X11 | goal |")
    print("|---" * (len(PROGRAMS) + 4) + "|")
    failed = bool(faults)
    for name, label, unit, goals in ROWS:
        medians = {p: statistics.median(figures[p][name]) if figures[p].get(name) else None for p in PROGRAMS}
        kordevan, x11_figure, bare, floor = medians["kordevan"], medians["x11"], medians["bare"], medians["floor"]
        if kordevan is None:
            continue
        ratio = kordevan / bare if bare else None
        over = (kordevan - x11_figure) * unit if x11_figure is not None else None
        verdicts = []
        if "ratio" in goals:
            verdicts.append((f"/ bare at most {goals['ratio']:g}", ratio is not None and ratio <= goals["ratio"]))
        if "over" in goals:
            verdicts.append((f"- X11 at most {goals['over']:g}", over is not None and over <= goals["over"]))
        if "limit" in goals:
            verdicts.append((f"at most {goals['limit']:g}", kordevan <= goals["limit"]))
        if "floor" in goals:
            floor_ratio = kordevan / floor if floor else None
            now = f" (now {floor_ratio:.2f})" if floor_ratio is not None else ""
            verdicts.append((f"/ floor at most {goals['floor']:g}{now}",
                             floor_ratio is not None and floor_ratio <= goals["floor"]))
        failed |= not all(met for _, met in verdicts)
        cells = " | ".join(f"{medians[p] * unit:.3g}" if medians[p] is not None else "" for p in PROGRAMS)
        goal_text = "; ".join(f"{text} {'met' if met else 'MISSED'}" for text, met in verdicts)
        print(f"| {label} | {cells} | {f'{ratio:.2f}' if ratio is not None else ''} | "
              f"{f'{over:+.3g}' if over is not None else ''} | {goal_text} |")
    for fault in faults:
        print("fault:", fault)
    return 1 if failed else 0


def weston_version():
    return subprocess.run(["weston", "--version"], capture_output=True, text=True).stdout.split()[-1]


if __name__ == "__main__":
    sys.exit(main())
