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
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

import board_page  # noqa: E402  (the tests' helpers, found above)
from board_page import Board, centre  # noqa: E402
from site_server import SiteServer  # noqa: E402
from web_bench import FIRST_FRAME, PAGES, write_floor_page  # noqa: E402

ENGINES = board_page.ENGINES
WORD_TIMING = os.path.join(HERE, "word_timing.js")
# A try's clicks: a first word, then one after each silence, each on another panel (May, Friday, October).
FIRST_PANEL, PANELS_AFTER = 4, (16, 9)
# Seconds of silence before the timed clicks: the audio awake (it sleeps after 10 s), then asleep.
SILENCES = (5, 15)
SOUND_GOAL_MS = 100
RATIO_GOAL = 1.5
# Where the word's sound is looked for: a word ends within its recording's length (at most 1.2 s) and this.
WORD_END_TIMEOUT = 5


def set_up_drivers():
    """open_browser(engine) finds each engine's browser on PATH, as the web tests do when not told."""
    if board_page.ARGS is None:
        board_page.ARGS = argparse.Namespace(engine="chromium", chromium=None, browser=None)


class EngineBench:
    """One engine's browser and the site served beside the floor page, measured through the driver interface."""

    def __init__(self, site, engine):
        set_up_drivers()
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
    results = {}
    for engine in engines:
        if engine not in ENGINES:
            results[engine] = f"not measured: no such engine (the tests drive {', '.join(ENGINES)})"
            continue
        try:
            bench = EngineBench(site, engine)
        except Exception as error:  # noqa: BLE001  (an engine that cannot start is reported, not fatal)
            results[engine] = f"not measured: {type(error).__name__}: {error}"
            continue
        try:
            bench.first_frames(rounds, progress)
            bench.words(tries, progress)
            results[engine] = bench
        except Exception as error:  # noqa: BLE001
            traceback.print_exc(file=sys.stderr)
            results[engine] = f"failed: {type(error).__name__}: {error}"
        finally:
            bench.close()
    progress("")
    return results


def milliseconds(value):
    return "-" if value is None else f"{value:.0f}" if value >= 10 else f"{value:.1f}"


def table(results, rounds, tries):
    """The engines' figures as lines of text: a column per engine, medians, the ratio to the floor, goals."""
    engines = list(results)
    measured = {engine: bench for engine, bench in results.items() if not isinstance(bench, str)}

    def row(label, figure, goal=None):
        values = {engine: figure(bench) for engine, bench in measured.items()}
        cells = [values[engine][0] if engine in values else "-" for engine in engines]
        verdict = ""
        if goal and values:
            missed = [engine for engine, (_, ok) in values.items() if ok is False]
            verdict = f"{goal}: " + (f"MISSED in {', '.join(missed)}" if missed else
                                     "met" if len(values) == len(engines) else "met where measured")
        return [label] + cells + [verdict]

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

    rows = [["figure (median)"] + engines + ["goal"],
            row("navigation to the first frame, 500 x 400: the board (ms)", plain("board_first_frame_ms")),
            row("  the floor page (ms)", plain("floor_first_frame_ms")),
            row("  board/floor", ratio, f"<= {RATIO_GOAL} x floor")]
    for silence in SILENCES:
        rows += [row(f"word after {silence} s of silence: release to its sound (ms)", sound(silence),
                     f"< {SOUND_GOAL_MS} ms" if silence == SILENCES[0] else None),
                 row("  release to its first samples rendered (ms)", plain(f"word_after_{silence}_s_rendered_ms")),
                 row("  the audio asleep at the click (tries)", asleep(silence)),
                 row("  the press held (ms)", plain(f"word_after_{silence}_s_held_ms"))]
    rows.append(row(f"  the cost of waking: after {SILENCES[1]} s less after {SILENCES[0]} s (ms)", waking))
    widths = [max(len(line[column]) for line in rows) for column in range(len(rows[0]) - 1)]
    lines = [f"Kordevan on the web in each engine: {rounds} rounds of first visits (a fresh tab each), "
             f"{tries} tries of words after silence (a fresh tab each)"]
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
    parser.add_argument("--rounds", type=int, default=10, help="first visits of the board and of its floor page")
    parser.add_argument("--tries", type=int, default=5, help="tabs that each time a word after each silence")
    arguments = parser.parse_args()
    engines = [engine for engine in arguments.engines.split(",") if engine]
    unknown = set(engines) - set(ENGINES)
    if unknown:
        parser.error(f"unknown engines: {', '.join(sorted(unknown))}")
    progress = lambda text: print(text, file=sys.stderr, flush=True) if text else None  # noqa: E731
    results = measure(arguments.site, engines, arguments.rounds, arguments.tries, progress)
    print("\n".join(table(results, arguments.rounds, arguments.tries)))


if __name__ == "__main__":
    main()
