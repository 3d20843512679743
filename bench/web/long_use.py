#!/usr/bin/env python3
"""The page's long use in each engine the web tests drive (chromium, WebKitGTK, Firefox ESR), through the
tests' own drivers: 10,000 clicks across the board, the nineteen panels in turn, each a real press and release
at a panel's middle through the driver's input, in large batches; and what they leave behind: the program's
memory, the page's script heap, the audio nodes still connected, and how soon a word starts after them
against before them.

Run on its own: bench/web/long_use.py --site build-web/site [--engines chromium,webkit,firefox]
[--clicks 10000] [--tries 15]"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

import board_page  # noqa: E402  (the tests' helpers, found above)
from board_geometry import BOARD_WIDTH, PANELS, centre  # noqa: E402
import engine_columns  # noqa: E402
from engines_bench import WORD_TIMING  # noqa: E402
from site_server import SiteServer  # noqa: E402
from web_bench import FIRST_FRAME  # noqa: E402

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
    """One engine's browser, its tabs of the board, and the figures of their long use."""

    def __init__(self, site, engine):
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
        tab, points = self.open_board()
        try:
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
            self.check_console(tab)
        finally:
            tab.close()
        # The same words in a page opened now, for what the browser and its sound server alone have become
        # meanwhile: WebKitGTK's words start later some minutes into its private sound server's life, in a
        # new browser too.
        tab, points = self.open_board()
        try:
            self.figures["word_fresh_ms"] = self.timed_words(tab, points, tries)
            self.check_console(tab)
        finally:
            tab.close()

    def open_board(self):
        """A tab of the board, watched from before its scripts run, its audio made by a first word; the tab
        and its panels' middles."""
        tab = self.browser.new_tab(500, 400, 1, domains=("Page", "Runtime", "Log"))
        try:
            for script in (LONG_USE, WORD_TIMING):
                with open(script, encoding="utf-8") as source:
                    tab.add_script(source.read())
            tab.navigate(self.server.url)
            tab.wait_for(FIRST_FRAME, timeout=30)
            points = self.panel_points(tab)
            self.timed_word(tab, points[FIRST_WORD])
        except BaseException:
            tab.close()
            raise
        return tab, points

    def check_console(self, tab):
        errors = tab.console_errors()
        if errors:
            raise RuntimeError(f"{self.engine}: the page's console: {errors[:3]}")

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
    return engine_columns.measure(engines, lambda engine: LongUse(site, engine),
                                  lambda bench: bench.run(clicks, tries, progress), progress)


def mean(values):
    values = [value for value in values if value is not None]
    return statistics.mean(values) if values else None


def growth_within(allowed, share=GROWTH_SHARE):
    """Whether a figure grew by no more than `share` of itself or `allowed` bytes, whichever is more."""
    return lambda before, after: after - before <= max(allowed, share * before)


def table(results, clicks, tries):
    """The engines' figures as lines of text: a column per engine, the goals."""
    def speed(bench):
        figures = bench.figures
        return f"{figures['clicks_s']:.0f} s, {figures['clicks'] / figures['clicks_s']:.0f}/s", None

    def words(bench):
        made = bench.figures["after"]["started"] - bench.figures["before"]["started"]
        return f"{made}", made >= bench.figures["clicks"]

    def memory(key, kilobytes, within):
        def figure(bench):
            before, after = bench.figures["before"][key], bench.figures["after"][key]
            if before is None or after is None:
                return "not told", None
            scale, digits = (1 << 10, 0) if kilobytes else (1 << 20, 2)
            return (f"{before / scale:.{digits}f} > {after / scale:.{digits}f}, {after / before:.3f}",
                    within(before, after))
        return figure

    def connected(bench):
        counts = [bench.figures[moment]["connected"] for moment in ("before", "after", "end")]
        return " / ".join(map(str, counts)), max(counts) == 0

    def contexts(bench):
        made = bench.figures["end"]["contexts"]
        return str(made), made == 1

    def word(key):
        def figure(bench):
            heard = [value for value in bench.figures[key] if value is not None]
            unheard = len(bench.figures[key]) - len(heard)
            text = f"{statistics.mean(heard):.1f} ({statistics.median(heard):.0f})" if heard else "-"
            return text + (f", {unheard} unheard" if unheard else ""), None
        return figure

    def word_ratio(baseline, judged):
        def figure(bench):
            before, after = (mean(bench.figures[key]) for key in (baseline, "word_after_ms"))
            if not before or after is None:
                return "-", False if judged else None
            return f"{after / before:.2f}", after / before <= WORD_RATIO_GOAL if judged else None
        return figure

    share = f"{GROWTH_SHARE:.0%}"
    rows = engine_columns.Table(results, "figure")
    rows.row(f"{clicks:,} clicks across the board: time, clicks a second", speed)
    rows.row("  words they started", words, "one a click")
    rows.row("WebAssembly memory before > after (MB), ratio", memory("bytes", False, growth_within(0, 0)),
             "no growth")
    rows.row("  top of what its allocator handed out (KB)", memory("highWater", True, growth_within(ALLOCATOR_GROWTH)),
             f"within {share} or {ALLOCATOR_GROWTH >> 10} KB")
    rows.row("script heap after a collection (MB)", memory("heap", False, growth_within(HEAP_GROWTH)),
             f"within {share} or {HEAP_GROWTH >> 10} KB")
    rows.row("audio nodes connected once silent: before / after / at the end", connected, "none")
    rows.row("  audio contexts the page made", contexts, "one")
    rows.row(f"a word, release to its sound, mean (median) of {tries}: before (ms)", word("word_before_ms"))
    rows.row(f"  after the {clicks:,} clicks (ms)", word("word_after_ms"))
    rows.row("  in a page opened after them (ms)", word("word_fresh_ms"))
    rows.row("  after / before, of the means", word_ratio("word_before_ms", False))
    rows.row("  after / in the page opened after them", word_ratio("word_fresh_ms", True), f"<= {WORD_RATIO_GOAL}")
    return rows.lines(f"Kordevan on the web, long use in each engine: {clicks:,} clicks in one tab, in batches of "
                      f"{BATCH}; {tries} timed words before them, after them, and in a tab opened after them")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    engine_columns.engines_argument(parser)
    parser.add_argument("--clicks", type=int, default=10000)
    parser.add_argument("--tries", type=int, default=15, help="timed words before the clicks and after them")
    arguments = parser.parse_args()
    engines = engine_columns.chosen_engines(parser, arguments)
    results = measure(arguments.site, engines, arguments.clicks, arguments.tries, engine_columns.print_progress)
    print("\n".join(table(results, arguments.clicks, arguments.tries)))


if __name__ == "__main__":
    main()
