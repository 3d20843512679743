"""What the web benches that measure each engine share: a bench an engine, started and run in turn (one that
cannot start or fails is named with the reason, and the others are measured), the engines asked for on the
command line, and a table with a column an engine and a verdict on each goal."""

import argparse
import os
import sys
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "web"))

import board_page  # noqa: E402  (the tests' helpers, found above)

ENGINES = board_page.ENGINES


def set_up_drivers():
    """open_browser(engine) finds each engine's browser on PATH, as the web tests do when not told."""
    if board_page.ARGS is None:
        board_page.ARGS = argparse.Namespace(engine="chromium", chromium=None, browser=None)


def measure(engines, start, run, progress=lambda text: None):
    """{engine: its bench, or the reason it has none}: start(engine) makes a bench (with a close), run(bench)
    takes its figures."""
    set_up_drivers()
    results = {}
    for engine in engines:
        if engine not in ENGINES:
            results[engine] = f"not measured: no such engine (the tests drive {', '.join(ENGINES)})"
            continue
        try:
            bench = start(engine)
        except Exception as error:  # noqa: BLE001  (an engine that cannot start is reported, not fatal)
            results[engine] = f"not measured: {type(error).__name__}: {error}"
            continue
        try:
            run(bench)
            results[engine] = bench
        except Exception as error:  # noqa: BLE001
            traceback.print_exc(file=sys.stderr)
            results[engine] = f"failed: {type(error).__name__}: {error}"
        finally:
            bench.close()
    progress("")
    return results


def engines_argument(parser):
    parser.add_argument("--engines", default=",".join(ENGINES), help="comma-separated, of " + ", ".join(ENGINES))


def chosen_engines(parser, arguments):
    engines = [engine for engine in arguments.engines.split(",") if engine]
    unknown = set(engines) - set(ENGINES)
    if unknown:
        parser.error(f"unknown engines: {', '.join(sorted(unknown))}")
    return engines


def print_progress(text):
    if text:
        print(text, file=sys.stderr, flush=True)


class Table:
    """Rows of figures with a column an engine. A figure is a function of an engine's bench that gives its
    cell's text and whether it meets the row's goal (None where that is not judged)."""

    def __init__(self, results, first_column):
        self.results = results
        self.engines = list(results)
        self.measured = {engine: bench for engine, bench in results.items() if not isinstance(bench, str)}
        self.rows = [[first_column] + self.engines + ["goal"]]

    def row(self, label, figure, goal=None):
        values = {engine: figure(bench) for engine, bench in self.measured.items()}
        judged = {engine: ok for engine, (_, ok) in values.items() if ok is not None}
        verdict = ""
        if goal and judged:
            missed = [engine for engine, ok in judged.items() if not ok]
            verdict = f"{goal}: " + (f"MISSED in {', '.join(missed)}" if missed else
                                     "met" if len(judged) == len(self.engines) else "met where measured")
        self.rows.append([label] + [values[engine][0] if engine in values else "-" for engine in self.engines]
                         + [verdict])

    def lines(self, title):
        """The title, the rows in columns, and the engines that have no figures, with the reason."""
        rows = self.rows
        widths = [max(len(line[column]) for line in rows) for column in range(len(rows[0]) - 1)]
        lines = [title]
        for index, line in enumerate(rows):
            cells = [line[0].ljust(widths[0])] + [cell.rjust(width) for cell, width in zip(line[1:-1], widths[1:])]
            lines.append("  ".join(cells + [line[-1]]).rstrip())
            if index == 0:
                lines.append("  ".join("-" * width for width in widths))
        return lines + [f"  {engine}: {reason}" for engine, reason in self.results.items() if isinstance(reason, str)]
