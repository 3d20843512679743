#!/usr/bin/env python3
"""Runs Kordevan, the floor and a bare Xlib window under one virtual X server, interleaved, and prints one
table of medians and ratios against the performance goals.

Then the web page, when its site is built: navigation to the board's first frame against a floor page in
headless chromium, the bytes of a first visit, and idle (bench/web/web_bench.py); then, in each engine the web
tests drive (chromium, WebKitGTK, Firefox ESR), the first frame against the floor page again and a word's start
after 5 s and 15 s of silence (bench/web/engines_bench.py).

Short rounds (start-up, memory, pointer input, exit) run every program once per round, in an order that
rotates from round to round, with the events-only floor beside them for the sweep from panel to panel; long
rounds (ten seconds left alone, then five counted; the clicks' sound) do the same without it. Every figure
is a median over the rounds of one run: the machines are shared and noisy, so only ratios taken in the same
run mean anything.

    bench/run.py --build-dir build-bench [--rounds 15] [--idle-rounds 3] [--sweep-events 3000] [--csv results.csv]
                 [--web-site build-web/site] [--web-rounds 30] [--web-engines chromium,webkit,firefox]
                 [--web-engine-rounds 10] [--web-word-tries 5]
"""

import argparse
import csv
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

from board_geometry import FIRST_DAY, centre  # noqa: E402  (the tests' table of the board, found above)
from own_x_server import in_own_x_server  # noqa: E402

SCREEN = "-screen 0 1280x1024x24"
PROGRAMS = ("kordevan", "floor", "xlib", "events")
# The events-only floor is the baseline of the panel sweep alone.
LONG_ROUND_PROGRAMS = ("kordevan", "floor", "xlib")
# The Monday panel: its centre is where the idle phase's last click and the timed clicks go.
MONDAY = "%d,%d" % centre(FIRST_DAY)
MONDAY_RECORDING = os.path.join(ROOT, "resources", "recordings", "NUM_13.wav")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--rounds", type=int, default=15, help="short rounds (start-up, memory, input, exit)")
    parser.add_argument("--idle-rounds", type=int, default=3, help="long rounds (idle, click to sound)")
    parser.add_argument("--input-events", type=int, default=1000, help="pointer events of the strokes, 1 ms apart")
    parser.add_argument("--sweep-events", type=int, default=3000,
                        help="pointer events of the sweep from panel to panel, 0.5 ms apart")
    parser.add_argument("--csv", help="also write every figure of every run here")
    parser.add_argument("--web-site", default=os.path.join(ROOT, "build-web", "site"),
                        help="the built web site (make web); its figures are left out when it is missing")
    parser.add_argument("--web-rounds", type=int, default=30, help="first visits of the board and of its floor page")
    parser.add_argument("--web-engines", default="chromium,webkit,firefox",
                        help="the engines the page's first frame and words are measured in")
    parser.add_argument("--web-engine-rounds", type=int, default=10,
                        help="first visits of the board and of its floor page in each engine")
    parser.add_argument("--web-word-tries", type=int, default=5,
                        help="tabs that each time a word after 5 s and after 15 s of silence, in each engine")
    parser.add_argument("--no-instructions", action="store_true",
                        help="skip counting the instructions to the first frame under callgrind")
    return parser.parse_args()


class Bench:
    def __init__(self, arguments):
        build = os.path.abspath(arguments.build_dir)
        floor = os.path.join(build, "bench", "bench_floor")
        # The events-only floor: the floor with the audio device open as well, measured on the panel sweep alone.
        self.commands = {
            "kordevan": [os.path.join(build, "kordevan")],
            "floor": [floor],
            "xlib": [os.path.join(build, "bench", "bench_xlib_window")],
            "events": [floor, "--audio"],
        }
        self.probe = os.path.join(build, "bench", "bench_probe")
        self.preload = os.path.join(build, "bench", "bench_unbuffered_audio_file.so")
        for path in [command[0] for command in self.commands.values()] + [self.probe, self.preload]:
            if not os.path.exists(path):
                sys.exit(f"bench: {path} is missing; build with -DKORDEVAN_BUILD_BENCH=ON first (make bench does)")
        self.arguments = arguments
        self.directory = tempfile.mkdtemp(prefix="kordevan-bench-")
        self.figures = {program: {} for program in PROGRAMS}
        self.records = []
        self.faults = []

    def probe_once(self, program, kind, options, wrapper=()):
        command = [self.probe, "--audio-file", os.path.join(self.directory, "audio.fifo"),
                   "--preload", self.preload] + options + ["--"] + list(wrapper) + self.commands[program]
        result = subprocess.run(command, capture_output=True, text=True, check=False)
        figures = {}
        for line in result.stdout.splitlines():
            name, _, value = line.partition("=")
            figures[name] = float(value)
        # SDL's disk audio driver announces itself, valgrind reports as it goes: neither is a fault.
        problems = [line for line in result.stderr.splitlines() if not line.startswith(("CRITICAL:", "=="))]
        if result.returncode != 0 or figures.get("exit_status", 0) != 0 or problems:
            status = figures.get("exit_status")
            status_text = "none" if status is None else f"{status:g}"
            self.faults.append(f"{program} ({kind} round): probe status {result.returncode}, "
                               f"program exit status {status_text}")
            self.faults.extend(f"    {line}" for line in problems[:6])
        for name, value in figures.items():
            self.add(program, kind, name, value)

    def add(self, program, kind, name, value):
        self.figures[program].setdefault((kind, name), []).append(value)
        self.records.append({"program": program, "round": kind, "figure": name, "value": value})

    def count_instructions(self, program):
        """Instructions from exec to the first wait for an event (after the first frame): the one start-up figure
        that the machine's load does not move."""
        prefix = os.path.join(self.directory, f"callgrind-{program}")
        wrapper = ["valgrind", "--tool=callgrind", "--dump-instr=no", "--dump-before=SDL_WaitEvent",
                   "--dump-before=sdl::EventWait::Wait*", "--dump-before=XNextEvent", f"--callgrind-out-file={prefix}.%p"]
        self.probe_once(program, "callgrind", ["--settle", "0"], wrapper)
        # The first dump of the program's own process; a child it forks writes a file without a part number.
        dumps = [name for name in os.listdir(self.directory)
                 if name.startswith(f"callgrind-{program}.") and name.endswith(".1")]
        for dump in dumps:
            with open(os.path.join(self.directory, dump), encoding="utf-8", errors="replace") as profile:
                for line in profile:
                    if line.startswith("totals:"):
                        self.add(program, "callgrind", "startup_instructions", float(line.split()[1]))

    def run(self):
        arguments = self.arguments
        strokes = ["--input", str(arguments.input_events)]
        sweep = ["--sweep", str(arguments.sweep_events)]
        short_options = {"kordevan": strokes + sweep, "floor": strokes, "xlib": strokes, "events": sweep}
        for number in range(arguments.rounds):
            for program in rotated(PROGRAMS, number):
                self.probe_once(program, "short", short_options[program])
            progress(f"short round {number + 1}/{arguments.rounds}")
        for number in range(arguments.idle_rounds):
            for program in rotated(LONG_ROUND_PROGRAMS, number):
                options = ["--idle", "--click", MONDAY]
                if program == "kordevan":
                    options += ["--sound", MONDAY_RECORDING]
                self.probe_once(program, "long", options)
            progress(f"long round {number + 1}/{arguments.idle_rounds}")
        if not arguments.no_instructions:
            for program in LONG_ROUND_PROGRAMS:
                self.count_instructions(program)
        progress("")

    def median(self, program, kind, figure):
        values = self.figures[program].get((kind, figure))
        return statistics.median(values) if values else None

    def write_csv(self, path):
        with open(path, "w", newline="", encoding="utf-8") as out:
            writer = csv.DictWriter(out, fieldnames=["program", "round", "figure", "value"])
            writer.writeheader()
            writer.writerows(self.records)


def rotated(items, by):
    by %= len(items)
    return items[by:] + items[:by]


def progress(text):
    if sys.stderr.isatty():
        print(f"\r{text:<40}", end="" if text else "\r", file=sys.stderr, flush=True)


# Each row: the rounds it comes from, the figure, its label, a unit scale, the goal: ("ratio", limit) on
# Kordevan / floor, ("at most" or "below", limit) on Kordevan's own figure, or None for a figure that explains
# the others; and the floor it is compared with.
ROWS = [
    ("short", "startup_ms", "start-up: exec to first frame (ms)", 1, ("ratio", 1.3), "floor"),
    ("short", "mapped_ms", "  of which: exec to window mapped (ms)", 1, None, "floor"),
    ("short", "startup_cpu_ms", "  CPU time to the first frame (ms)", 1, None, "floor"),
    ("callgrind", "startup_instructions", "  instructions to the first wait (millions)", 1e-6, None, "floor"),
    ("short", "rss_start_kb", "memory: peak RSS at start-up (MB)", 1 / 1024, ("ratio", 1.3), "floor"),
    ("short", "rss_peak_kb", "  peak RSS after the input (and its sounds) (MB)", 1 / 1024, None, "floor"),
    ("short", "input_cpu_ms", "input: CPU per 1,000 events, all threads (ms)", 1, ("ratio", 2.0), "floor"),
    ("short", "input_main_cpu_ms", "  of which: the event thread (ms)", 1, None, "floor"),
    ("short", "sweep_cpu_ms", "input, panel to panel: CPU per 1,000 events (ms) *", 1, ("ratio", 2.0), "events"),
    ("short", "sweep_main_cpu_ms", "  of which: the event thread (ms) *", 1, None, "events"),
    ("long", "idle_wakeups", "idle: wake-ups in 5 s, from 10 s after the last", 1, ("at most", 0), "floor"),
    ("long", "idle_cpu_ms", "idle: CPU in those 5 s (ms)", 1, ("at most", 0), "floor"),
    ("long", "idle_threads", "  threads while idle", 1, None, "floor"),
    ("long", "sound_open_ms", "click to sound, device open (ms)", 1, ("at most", 23), "floor"),
    ("long", "sound_reopen_ms", "click to sound, device reopened (ms)", 1, ("at most", 60), "floor"),
    ("short", "exit_ms", "exit: close request to process end (ms)", 1, ("below", 50), "floor"),
    ("long", "exit_ms", "  the same after the idle time and the clicks (ms)", 1, None, "floor"),
]
FOOTNOTE = ("* against the events-only floor (bench_floor --audio: the audio device open too, nothing drawn after the "
            "first frame),\n  on moves from panel to panel 0.5 ms apart with a click after every tenth")


def number(value, scale=1):
    if value is None:
        return "-"
    value *= scale
    if value == int(value) and abs(value) < 1000:
        return str(int(value))
    return f"{value:.0f}" if abs(value) >= 100 else f"{value:.1f}" if abs(value) >= 10 else f"{value:.2f}"


def ratio(top, bottom):
    if top is None or bottom is None or bottom == 0:
        return "-"
    return f"{top / bottom:.2f}"


def verdict(goal, kordevan, floor):
    if goal is None or kordevan is None:
        return ""
    kind, limit = goal
    if kind == "ratio":
        met = floor not in (None, 0) and kordevan / floor <= limit
        return f"<= {limit} x floor: {'met' if met else 'MISSED'}"
    if kind == "at most":
        return f"<= {limit}: {'met' if kordevan <= limit else 'MISSED'}"
    return f"< {limit}: {'met' if kordevan < limit else 'MISSED'}"


def print_table(bench):
    arguments = bench.arguments
    header = ("figure (median)", "Kordevan", "floor", "Xlib", "K/floor", "floor/Xlib", "goal")
    rows = [header]
    for kind, figure, label, scale, goal, baseline in ROWS:
        kordevan, floor, xlib = (bench.median(program, kind, figure) for program in ("kordevan", baseline, "xlib"))
        rows.append((label, number(kordevan, scale), number(floor, scale), number(xlib, scale), ratio(kordevan, floor),
                     ratio(floor, xlib), verdict(goal, kordevan, floor)))
    widths = [max(len(row[column]) for row in rows) for column in range(len(header))]
    print(f"Kordevan benchmarks: {arguments.rounds} short rounds, {arguments.idle_rounds} long rounds, "
          f"{arguments.input_events} stroke and {arguments.sweep_events} sweep events per short round; Xvfb {SCREEN}")
    for index, row in enumerate(rows):
        cells = [row[0].ljust(widths[0])] + [cell.rjust(width) for cell, width in zip(row[1:-1], widths[1:-1])]
        print("  ".join(cells + [row[-1]]).rstrip())
        if index == 0:
            print("  ".join("-" * width for width in widths))
    print(FOOTNOTE)
    if bench.faults:
        print("\nFaults seen in this run:")
        for fault in bench.faults:
            print(f"  {fault}")


def web_figures(arguments):
    """The web page's tables, chromium's own and the engines', or a line saying why there are none."""
    if not os.path.exists(os.path.join(arguments.web_site, "index.html")):
        return [f"Kordevan on the web: no site in {arguments.web_site} (make web builds it); not measured"]
    sys.path.insert(0, os.path.join(ROOT, "bench", "web"))
    import engines_bench  # pylint: disable=import-outside-toplevel
    import web_bench  # pylint: disable=import-outside-toplevel

    bench = web_bench.WebBench(arguments.web_site)
    bench.run(arguments.web_rounds, progress)
    progress("")
    engines = [engine for engine in arguments.web_engines.split(",") if engine]
    results = engines_bench.measure(arguments.web_site, engines, arguments.web_engine_rounds,
                                    arguments.web_word_tries, progress)
    return (web_bench.table(bench, arguments.web_rounds) + [""]
            + engines_bench.table(results, arguments.web_engine_rounds, arguments.web_word_tries))


def main():
    arguments = parse_arguments()
    in_own_x_server(SCREEN)
    bench = Bench(arguments)
    try:
        bench.run()
    finally:
        shutil.rmtree(bench.directory, ignore_errors=True)
    if arguments.csv:
        bench.write_csv(arguments.csv)
    print_table(bench)
    print()
    print("\n".join(web_figures(arguments)))


if __name__ == "__main__":
    main()
