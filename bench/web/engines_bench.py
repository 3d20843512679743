#!/usr/bin/env python3
"""The web page's figures in each engine the web tests drive (chromium, WebKitGTK, Firefox ESR), through the
tests' own drivers and nothing but their common interface: navigation to the board's first frame against the
floor page, and how soon a word sounds after a click that follows 5 s of silence (the audio awake) and 15 s
(the audio asleep).

Run on its own: bench/web/engines_bench.py --site build-web/site [--engines chromium,webkit,firefox]
[--rounds 10] [--tries 5]"""

import argparse
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

import board_page  # noqa: E402  (the tests' helpers, found above)
from board_page import Board, centre  # noqa: E402
import engine_columns  # noqa: E402
from site_server import SiteServer  # noqa: E402
from web_bench import FIRST_FRAME, PAGES, write_floor_page  # noqa: E402

WORD_TIMING = os.path.join(HERE, "word_timing.js")
# A try's clicks: a first word, then one after each silence, each on another panel (May, Friday, October).
FIRST_PANEL, PANELS_AFTER = 4, (16, 9)
# Seconds of silence before the timed clicks: the audio awake (it sleeps after 10 s), then asleep.
SILENCES = (5, 15)
SOUND_GOAL_MS = 100
RATIO_GOAL = 1.5
# Where the word's sound is looked for: a word ends within its recording's length (at most 1.2 s) and this.
WORD_END_TIMEOUT = 5


class EngineBench:
    """One engine's browser and the site served beside the floor page, measured through the driver interface."""

    def __init__(self, site, engine):
        self.engine = engine
        self.floor_directory = tempfile.TemporaryDirectory(prefix="kordevan-floor-")
        self.server = SiteServer(site, {"/floor.html": write_floor_page(self.floor_directory.name)},
                                 cache_control=None)
        self.urls = {"board": self.server.url, "floor": self.server.url + "floor.html"}
        self.figures = {}
        self.browser = None
        try:
            self.browser = board_page.open_browser(engine)
        except BaseException:
            self.close()
            raise
        with open(WORD_TIMING, encoding="utf-8") as script:
            self.word_timing = script.read()

    def add(self, name, value):
        self.figures.setdefault(name, []).append(value)

    def median(self, name):
        values = [value for value in self.figures.get(name, []) if value is not None]
        return statistics.median(values) if values else None

    def visit(self, page):
        """One first visit, in a fresh tab: milliseconds from the navigation's start to the first frame's mark.
        The tab is asked to report no more than navigation and script need (chromium's network events would
        keep a copy of every response; the other engines ignore the request)."""
        tab = self.browser.new_tab(500, 400, 1, domains=("Page", "Runtime"))
        try:
            tab.navigate(self.urls[page])
            self.add(f"{page}_first_frame_ms", tab.wait_for(FIRST_FRAME, timeout=30, interval=0.01))
        finally:
            tab.close()

    def first_frames(self, rounds, progress):
        for page in PAGES:  # a visit of each first, not counted: the browser's own first-use costs
            self.visit(page)
            del self.figures[f"{page}_first_frame_ms"]
        for number in range(rounds):
            for page in PAGES[number % 2:] + PAGES[:number % 2]:
                self.visit(page)
            progress(f"{self.engine}: first frames, round {number + 1}/{rounds}")

    def word_try(self):
        """A fresh tab: a first word, left to end; then, for each silence, that long with nothing happening
        after the last word's end and a click on another panel, timed from its release inside the page."""
        tab = self.browser.new_tab()
        try:
            tab.add_script(self.word_timing)
            board = Board(tab, self.urls["board"])
            self.click(board, FIRST_PANEL)
            ended = self.wait_for_end(tab, 1)
            for number, (silence, panel) in enumerate(zip(SILENCES, PANELS_AFTER)):
                time.sleep(max(0, silence - (tab.evaluate("performance.now()") - ended) / 1000))
                self.add(f"asleep_after_{silence}_s", tab.evaluate("kordevanWordTiming.contextState()") != "running")
                self.click(board, panel)
                word = tab.wait_for(f"((word) => word && (word.sounded !== null || word.gaveUp) && word)"
                                    f"(kordevanWordTiming.words[{number + 1}])", timeout=WORD_END_TIMEOUT + 1)
                delivery = word["handled"] - word["released"]
                if not 0 <= delivery < 1000:
                    raise RuntimeError(f"{self.engine}: the release's event.timeStamp is {delivery:.0f} ms from "
                                       "the time it was handled: not on the page's clock")
                self.add(f"word_after_{silence}_s_rendered_ms", word["rendered"])
                self.add(f"word_after_{silence}_s_sounded_ms", word["sounded"])
                self.add(f"word_after_{silence}_s_held_ms", word["held"])
                if word["sounded"] is None:
                    self.add(f"word_after_{silence}_s_unheard", 1)
                ended = self.wait_for_end(tab, number + 2)
            errors = tab.console_errors()
            if errors:
                raise RuntimeError(f"{self.engine}: the page's console: {errors[:3]}")
        finally:
            tab.close()

    @staticmethod
    def click(board, panel):
        """The pointer moves onto the panel, then presses and lets go as quickly as the driver can: the case
        in which the audio has the least time to wake between the press and the release."""
        x, y = centre(panel)
        board.move(x, y)
        point = board.at(x, y)
        board.tab.mouse("mousePressed", *point)
        board.tab.mouse("mouseReleased", *point)

    @staticmethod
    def wait_for_end(tab, count):
        """When the count-th word ended, in page milliseconds."""
        return tab.wait_for(f"kordevanTest.sounds.length >= {count} && kordevanTest.sounds[{count - 1}].endedAt",
                            timeout=WORD_END_TIMEOUT)

    def words(self, tries, progress):
        for number in range(tries):
            self.word_try()
            progress(f"{self.engine}: words after silence, try {number + 1}/{tries}")

    def close(self):
        if self.browser:
            self.browser.close()
        self.server.stop()
        self.floor_directory.cleanup()


def measure(site, engines, rounds, tries, progress=lambda text: None):
    """Each engine's figures, or the reason it has none: {engine: EngineBench or str}."""
    def run(bench):
        bench.first_frames(rounds, progress)
        bench.words(tries, progress)
    return engine_columns.measure(engines, lambda engine: EngineBench(site, engine), run, progress)


def milliseconds(value):
    return "-" if value is None else f"{value:.0f}" if value >= 10 else f"{value:.1f}"


def table(results, rounds, tries):
    """The engines' figures as lines of text: a column per engine, medians, the ratio to the floor, goals."""
    def ratio(bench):
        board, floor = bench.median("board_first_frame_ms"), bench.median("floor_first_frame_ms")
        value = board / floor if board and floor else None
        return ("-" if value is None else f"{value:.2f}", None if value is None else value <= RATIO_GOAL)

    def plain(name):
        return lambda bench: (milliseconds(bench.median(name)), None)

    def sound(silence):
        def figure(bench):
            value = bench.median(f"word_after_{silence}_s_sounded_ms")
            unheard = len(bench.figures.get(f"word_after_{silence}_s_unheard", []))
            text = milliseconds(value) + (f" ({unheard} unheard)" if unheard else "")
            return text, value is not None and value < SOUND_GOAL_MS and not unheard
        return figure

    def waking(bench):
        awake, asleep = (bench.median(f"word_after_{silence}_s_sounded_ms") for silence in SILENCES)
        return ("-" if None in (awake, asleep) else f"{asleep - awake:.0f}"), None

    def asleep(silence):
        def figure(bench):
            states = bench.figures.get(f"asleep_after_{silence}_s", [])
            return f"{sum(states)}/{len(states)}", None
        return figure

    rows = engine_columns.Table(results, "figure (median)")
    rows.row("navigation to the first frame, 500 x 400: the board (ms)", plain("board_first_frame_ms"))
    rows.row("  the floor page (ms)", plain("floor_first_frame_ms"))
    rows.row("  board/floor", ratio, f"<= {RATIO_GOAL} x floor")
    for silence in SILENCES:
        rows.row(f"word after {silence} s of silence: release to its sound (ms)", sound(silence),
                 f"< {SOUND_GOAL_MS} ms" if silence == SILENCES[0] else None)
        rows.row("  release to its first samples rendered (ms)", plain(f"word_after_{silence}_s_rendered_ms"))
        rows.row("  the audio asleep at the click (tries)", asleep(silence))
        rows.row("  the press held (ms)", plain(f"word_after_{silence}_s_held_ms"))
    rows.row(f"  the cost of waking: after {SILENCES[1]} s less after {SILENCES[0]} s (ms)", waking)
    return rows.lines(f"Kordevan on the web in each engine: {rounds} rounds of first visits (a fresh tab each), "
                      f"{tries} tries of words after silence (a fresh tab each)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    engine_columns.engines_argument(parser)
    parser.add_argument("--rounds", type=int, default=10, help="first visits of the board and of its floor page")
    parser.add_argument("--tries", type=int, default=5, help="tabs that each time a word after each silence")
    arguments = parser.parse_args()
    engines = engine_columns.chosen_engines(parser, arguments)
    results = measure(arguments.site, engines, arguments.rounds, arguments.tries, engine_columns.print_progress)
    print("\n".join(table(results, arguments.rounds, arguments.tries)))


if __name__ == "__main__":
    main()
