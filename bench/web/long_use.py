#!/usr/bin/env python3
"""The page's long use in each engine the web tests drive (chromium, WebKitGTK, Firefox ESR), through the
tests' own drivers: 10,000 clicks across the board, the nineteen panels in turn, each a real press and release
at a panel's middle through the driver's input, in large batches; and what they leave behind: the program's
memory, the page's script heap, the audio nodes still connected, and how soon a word starts after them
against before them.

Run on its own: bench/web/long_use.py --site build-web/site [--engines chromium,webkit,firefox]
[--clicks 10000] [--tries 5]"""

import argparse
import os
import statistics
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

import board_page  # noqa: E402  (the tests' helpers, found above)
from board_geometry import BOARD_WIDTH, PANELS, centre  # noqa: E402
from engines_bench import WORD_TIMING, set_up_drivers  # noqa: E402
from site_server import SiteServer  # noqa: E402
from web_bench import FIRST_FRAME  # noqa: E402

ENGINES = board_page.ENGINES
LONG_USE = os.path.join(HERE, "long_use.js")
# Clicks per driver command: the driver's input takes them as one chain of actions (chromium: as many
# commands sent before the first answer is awaited).
BATCH = 500
# The timed words, before the long use and after it: from May on, every seventh panel, so that each of the
# first nineteen is on a panel of its own, far from the one before. The first word, which makes the page's
# audio, is on Monday.
FIRST_TIMED, TIMED_STEP, FIRST_WORD = 4, 7, 12
# A word ends within its recording's length (at most 1.2 s) and this.
WORD_END_TIMEOUT = 5
# What the long use may leave: the WebAssembly memory no larger, the top of what its allocator handed out
# and the script heap after a collection grown by no more than this share or these bytes, whichever is more.
GROWTH_SHARE, ALLOCATOR_GROWTH, HEAP_GROWTH = 0.05, 64 << 10, 256 << 10
WORD_RATIO_GOAL = 1.5


class LongUse:
    """One engine's browser, one tab of the board, and the figures of its long use."""

    def __init__(self, site, engine):
        set_up_drivers()
        self.engine = engine
        self.server = SiteServer(site, cache_control=None)
        self.figures = {}
        self.browser = None
        try:
            self.browser = board_page.open_browser(engine)
        except BaseException:
            self.server.stop()
            raise

    def run(self, clicks, tries, progress):
        tab = self.browser.new_tab(500, 400, 1, domains=("Page", "Runtime", "Log"))
        try:
            for script in (LONG_USE, WORD_TIMING):
                with open(script, encoding="utf-8") as source:
                    tab.add_script(source.read())
            tab.navigate(self.server.url)
            tab.wait_for(FIRST_FRAME, timeout=30)
            points = self.panel_points(tab)
            # The first word makes the page's audio; the timed ones find it awake, before and after.
            self.timed_word(tab, points[FIRST_WORD])
            self.figures["word_before_ms"] = self.timed_words(tab, points, tries)
            self.figures["before"] = self.state(tab)
            tab.evaluate("kordevanWordTiming.paused = true")
            started = time.monotonic()
            for first in range(0, clicks, BATCH):
                tab.clicks([points[number % len(PANELS)] for number in range(first, min(first + BATCH, clicks))])
                progress(f"{self.engine}: long use, {min(first + BATCH, clicks)}/{clicks} clicks")
            self.figures["clicks_s"] = time.monotonic() - started
            tab.evaluate("kordevanWordTiming.paused = false")
            self.figures["after"] = self.state(tab)
            self.figures["word_after_ms"] = self.timed_words(tab, points, tries)
            self.figures["end"] = self.state(tab)
            self.figures["clicks"] = clicks
            errors = tab.console_errors()
            if errors:
                raise RuntimeError(f"{self.engine}: the page's console: {errors[:3]}")
        finally:
            tab.close()

    @staticmethod
    def panel_points(tab):
        """Each panel's middle, in CSS pixels of the viewport."""
        left, top, width = tab.evaluate("(({left, top, width}) => [left, top, width])"
                                        "(document.getElementById('board').getBoundingClientRect())")
        scale = width / BOARD_WIDTH
        return [(left + (x + 0.5) * scale, top + (y + 0.5) * scale) for x, y in map(centre, range(len(PANELS)))]

    def timed_words(self, tab, points, tries):
        return [self.timed_word(tab, points[(FIRST_TIMED + TIMED_STEP * number) % len(PANELS)])
                for number in range(tries)]

    def timed_word(self, tab, point):
        """A click, timed inside the page from its release to its word's first sound (None if unheard), once
        every word before it has ended."""
        self.wait_for_silence(tab)
        index = tab.evaluate("kordevanWordTiming.words.length")
        tab.clicks([point])
        word = tab.wait_for(f"((word) => word && (word.sounded !== null || word.gaveUp) && word)"
                            f"(kordevanWordTiming.words[{index}])", timeout=WORD_END_TIMEOUT + 1)
        return word["sounded"]

    @staticmethod
    def wait_for_silence(tab):
        tab.wait_for("kordevanLongUse.audio().playing === 0", timeout=WORD_END_TIMEOUT)

    def state(self, tab):
        """The program's memory, the script heap after a collection (where the driver tells it) and the audio
        graph, once every word has ended."""
        self.wait_for_silence(tab)
        state = {"heap": tab.heap_after_garbage()}
        state.update(tab.evaluate("kordevanLongUse.memory()"), **tab.evaluate("kordevanLongUse.audio()"))
        return state

    def close(self):
        if self.browser:
            self.browser.close()
        self.server.stop()


def measure(site, engines, clicks, tries, progress=lambda text: None):
    """Each engine's figures, or the reason it has none: {engine: LongUse or str}."""
    results = {}
    for engine in engines:
        if engine not in ENGINES:
            results[engine] = f"not measured: no such engine (the tests drive {', '.join(ENGINES)})"
            continue
        try:
            bench = LongUse(site, engine)
        except Exception as error:  # noqa: BLE001  (an engine that cannot start is reported, not fatal)
            results[engine] = f"not measured: {type(error).__name__}: {error}"
            continue
        try:
            bench.run(clicks, tries, progress)
            results[engine] = bench
        except Exception as error:  # noqa: BLE001
            traceback.print_exc(file=sys.stderr)
            results[engine] = f"failed: {type(error).__name__}: {error}"
        finally:
            bench.close()
    progress("")
    return results


def median(values):
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else None


def mean(values):
    values = [value for value in values if value is not None]
    return statistics.mean(values) if values else None


def grown_within(before, after, bytes_allowed):
    return after - before <= max(bytes_allowed, GROWTH_SHARE * before)


def table(results, clicks, tries):
    """The engines' figures as lines of text: a column per engine, the goals."""
    engines = list(results)
    measured = {engine: bench.figures for engine, bench in results.items() if not isinstance(bench, str)}

    def row(label, figure, goal=None):
        values = {engine: figure(figures) for engine, figures in measured.items()}
        cells = [values[engine][0] if engine in values else "-" for engine in engines]
        verdict = ""
        judged = {engine: ok for engine, (_, ok) in values.items() if ok is not None}
        if goal and judged:
            missed = [engine for engine, ok in judged.items() if not ok]
            verdict = f"{goal}: " + (f"MISSED in {', '.join(missed)}" if missed else
                                     "met" if len(judged) == len(engines) else "met where measured")
        return [label] + cells + [verdict]

    def speed(figures):
        return f"{figures['clicks_s']:.0f} s, {figures['clicks'] / figures['clicks_s']:.0f}/s", None

    def words(figures):
        made = figures["after"]["started"] - figures["before"]["started"]
        return f"{made}", made >= figures["clicks"]

    def memory(key, unit, allowed):
        def figure(figures):
            before, after = figures["before"][key], figures["after"][key]
            if before is None or after is None:
                return "not told", None
            scale = 1 << (20 if unit == "MB" else 10)
            return (f"{before / scale:.{2 if unit == 'MB' else 0}f} > {after / scale:.{2 if unit == 'MB' else 0}f},"
                    f" {after / before:.3f}", grown_within(before, after, allowed))
        return figure

    def connected(figures):
        counts = [figures[moment]["connected"] for moment in ("before", "after", "end")]
        return " / ".join(map(str, counts)), max(counts) == 0

    def contexts(figures):
        return str(figures["end"]["contexts"]), figures["end"]["contexts"] == 1

    def word(key):
        def figure(figures):
            heard = [value for value in figures[key] if value is not None]
            unheard = len(figures[key]) - len(heard)
            text = f"{statistics.mean(heard):.1f} ({median(heard):.0f})" if heard else "-"
            return text + (f", {unheard} unheard" if unheard else ""), None
        return figure

    def word_ratio(figures):
        before, after = (mean(figures[key]) for key in ("word_before_ms", "word_after_ms"))
        if not before or after is None:
            return "-", False
        return f"{after / before:.2f}", after / before <= WORD_RATIO_GOAL

    share = f"{GROWTH_SHARE:.0%}"
    rows = [["figure"] + engines + ["goal"],
            row(f"{clicks:,} clicks across the board: time, clicks a second", speed),
            row("  words they started", words, "one a click"),
            row("WebAssembly memory before > after (MB), ratio", memory("bytes", "MB", 0), "no growth"),
            row("  top of what its allocator handed out (KB)", memory("highWater", "KB", ALLOCATOR_GROWTH),
                f"within {share} or {ALLOCATOR_GROWTH >> 10} KB"),
            row("script heap after a collection (MB)", memory("heap", "MB", HEAP_GROWTH),
                f"within {share} or {HEAP_GROWTH >> 10} KB"),
            row("audio nodes connected once silent: before / after / at the end", connected, "none"),
            row("  audio contexts the page made", contexts, "one"),
            row(f"a word, release to its sound, mean (median) of {tries}: before (ms)", word("word_before_ms")),
            row(f"  after the {clicks:,} clicks (ms)", word("word_after_ms")),
            row("  after / before, of the means", word_ratio, f"<= {WORD_RATIO_GOAL}")]
    widths = [max(len(line[column]) for line in rows) for column in range(len(rows[0]) - 1)]
    lines = [f"Kordevan on the web, long use: one tab in each engine, {clicks:,} clicks in batches of {BATCH},"
             f" {tries} timed words before and after"]
    for index, line in enumerate(rows):
        cells = [line[0].ljust(widths[0])] + [cell.rjust(width) for cell, width in zip(line[1:-1], widths[1:])]
        lines.append("  ".join(cells + [line[-1]]).rstrip())
        if index == 0:
            lines.append("  ".join("-" * width for width in widths))
    lines += [f"  {engine}: {reason}" for engine, reason in results.items() if isinstance(reason, str)]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--engines", default=",".join(ENGINES), help="comma-separated, of " + ", ".join(ENGINES))
    parser.add_argument("--clicks", type=int, default=10000)
    parser.add_argument("--tries", type=int, default=15, help="timed words before the clicks and after them")
    arguments = parser.parse_args()
    engines = [engine for engine in arguments.engines.split(",") if engine]
    unknown = set(engines) - set(ENGINES)
    if unknown:
        parser.error(f"unknown engines: {', '.join(sorted(unknown))}")
    progress = lambda text: print(text, file=sys.stderr, flush=True) if text else None  # noqa: E731
    results = measure(arguments.site, engines, arguments.clicks, arguments.tries, progress)
    print("\n".join(table(results, arguments.clicks, arguments.tries)))


if __name__ == "__main__":
    main()
