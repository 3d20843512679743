"""The web page's figures, in one headless chromium: navigation to the board's first frame against the floor
page (the site's fonts and a canvas with the nineteen panels, their captions and the heading, painted once),
interleaved round by round, every visit a first one in a browser context of its own; the bytes a first visit
transfers; and what the page asks for while it is left alone after a word, once its audio went to sleep.

Run on its own: bench/web/web_bench.py --site build-web/site [--rounds 30]"""

import argparse
import json
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))

from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, FIRST_DAY, PANELS, centre  # noqa: E402
from chromium import Chromium  # noqa: E402  (the tests' own driver, found above)
from site_server import SiteServer  # noqa: E402

FLOOR = os.path.join(HERE, "floor.html")
FIRST_FRAME = "performance.getEntriesByName('kordevan-first-frame')[0]?.startTime"
PAGES = ("board", "floor")
# The screens the first frame is timed on: (name, CSS width, height, pixel ratio, a phone's). The phone's is
# the largest backing store of the tests' table of screens.
SCREENS = (("", 500, 400, 1, False), ("phone_", 360, 640, 3, True))
IDLE_SECONDS = 5
# The page's audio sleeps 10 s after the last word; the idle window starts once it has, or this long after.
SLEEP_DEADLINE = 13
# What the timed tabs report: enough to navigate and to read the mark.
TIMED_DOMAINS = ("Page", "Runtime")
# The centre of the Monday panel, in the board's design pixels.
MONDAY = centre(FIRST_DAY)


def write_floor_page(directory):
    """floor.html with the board's size and panels written in from the tests' table, saved in `directory`;
    its path."""
    with open(FLOOR, encoding="utf-8") as template:
        page = template.read()
    geometry = json.dumps({"width": BOARD_WIDTH, "height": BOARD_HEIGHT, "panels": PANELS})
    path = os.path.join(directory, "floor.html")
    with open(path, "w", encoding="utf-8") as written:
        written.write(page.replace("BOARD_GEOMETRY", geometry))
    return path


class WebBench:
    def __init__(self, site, chromium=None):
        for name in ("index.html", "kordevan.wasm"):
            if not os.path.exists(os.path.join(site, name)):
                sys.exit(f"bench: {os.path.join(site, name)} is missing; build the site first (make web)")
        self.floor_directory = tempfile.TemporaryDirectory(prefix="kordevan-floor-")
        # Served with the headers a plain static server sends (no Cache-Control), as make web-run does.
        self.server = SiteServer(site, {"/floor.html": write_floor_page(self.floor_directory.name)},
                                 cache_control=None)
        self.browser = Chromium(chromium)
        self.urls = {"board": self.server.url, "floor": self.server.url + "floor.html"}
        self.figures = {}

    def add(self, name, value):
        self.figures.setdefault(name, []).append(value)

    def visit(self, page, screen=SCREENS[0]):
        """One first visit: milliseconds from navigation to the first frame's mark. The tab reports no
        network events, as DevTools' copy of every response would slow the page by its bytes."""
        name, width, height, ratio, mobile = screen
        tab = self.browser.new_tab(width, height, ratio, domains=TIMED_DOMAINS, mobile=mobile)
        try:
            tab.navigate(self.urls[page])
            self.add(f"{page}_{name}first_frame_ms", tab.wait_for(FIRST_FRAME, timeout=30, interval=0.01))
        finally:
            tab.close()

    def transfer(self):
        """What one first visit to the board crosses the network, once the service worker has taken its
        offline copy: as the browser counts it and as the server does."""
        tab = self.browser.new_tab()
        try:
            self.server.reset_counts()
            tab.navigate(self.urls["board"])
            tab.wait_for(FIRST_FRAME, timeout=30)
            tab.wait_for("navigator.serviceWorker.ready.then(() => true)", timeout=30)
            page_bytes = sum(event["params"]["encodedDataLength"] for event in self.finished_loading(tab)
                             if event["method"] == "Network.loadingFinished")
            self.add("page_bytes", page_bytes)
            self.add("served_bytes", self.server.bytes_sent)
        finally:
            tab.close()

    @staticmethod
    def finished_loading(tab, timeout=30):
        """The tab's network events once every request it has sent has finished or failed: the offline
        copy's last responses are counted as they finish."""
        deadline = time.monotonic() + timeout
        while True:
            events = tab.events()
            sent = {event["params"]["requestId"] for event in events if event["method"] == "Network.requestWillBeSent"}
            ended = {event["params"]["requestId"] for event in events
                     if event["method"] in ("Network.loadingFinished", "Network.loadingFailed")}
            if sent <= ended:
                return events
            if time.monotonic() > deadline:
                raise TimeoutError(f"{len(sent - ended)} requests still loading after {timeout} s")
            time.sleep(0.05)

    def idle(self):
        """Frames and timers the board asks for, and script time, in five seconds from the moment its audio
        went to sleep after its word, and again after the window was resized."""
        tab = self.browser.new_tab()
        try:
            with open(os.path.join(ROOT, "tests", "web", "page_hooks.js"), encoding="utf-8") as hooks:
                tab.add_script(hooks.read())
            tab.navigate(self.urls["board"])
            tab.wait_for(FIRST_FRAME, timeout=30)
            tab.call("Performance.enable")
            left, top, width = tab.evaluate("(({left, top, width}) => [left, top, width])"
                                            "(document.getElementById('board').getBoundingClientRect())")
            scale = width / BOARD_WIDTH
            point = (left + MONDAY[0] * scale, top + MONDAY[1] * scale)
            for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
                tab.mouse(kind, *point)
            ended = tab.wait_for("kordevanTest.sounds.length > 0 && kordevanTest.sounds[0].endedAt", timeout=10)
            self.wait_for_sleep(tab, ended)
            self.quiet(tab, "idle")
            tab.set_viewport(640, 480, 1)
            # Two frames on, the page has had the resize and painted for it; then nothing is left to run.
            tab.evaluate("kordevanTest.settle()")
            tab.wait_for("(({pendingFrames, pendingTimers}) => pendingFrames + pendingTimers === 0)"
                         "(kordevanTest.activity())", timeout=10)
            self.quiet(tab, "idle_resized")
        finally:
            tab.close()

    def wait_for_sleep(self, tab, ended):
        """Until the page's audio sleeps (its context suspended), at most SLEEP_DEADLINE seconds after the word
        ended at `ended` (page milliseconds): the seconds it took, or none if it was still awake then."""
        asleep = (f"kordevanTest.contexts[0].state === 'suspended' && (performance.now() - {ended}) / 1000")
        left = SLEEP_DEADLINE - (tab.evaluate("performance.now()") - ended) / 1000
        try:
            self.add("asleep_after_s", tab.wait_for(asleep, timeout=max(left, 0), interval=0.02))
        except TimeoutError:
            self.add("asleep_after_s", None)

    def quiet(self, tab, name):
        """What the page asks for and runs in the next five seconds."""
        before = tab.evaluate("kordevanTest.activity()")
        script_before = self.script_seconds(tab)
        time.sleep(IDLE_SECONDS)
        script_after = self.script_seconds(tab)
        after = tab.evaluate("kordevanTest.activity()")
        self.add(f"{name}_frames", after["frames"] - before["frames"] + after["pendingFrames"])
        self.add(f"{name}_timers", after["timers"] - before["timers"] + after["pendingTimers"])
        self.add(f"{name}_script_ms", 1000 * (script_after - script_before))

    @staticmethod
    def script_seconds(tab):
        metrics = tab.call("Performance.getMetrics")["metrics"]
        return next(metric["value"] for metric in metrics if metric["name"] == "ScriptDuration")

    def run(self, rounds, progress=lambda text: None):
        try:
            for page in PAGES:  # a visit of each first, not counted: the browser's own first-use costs
                self.visit(page)
            self.figures.clear()
            for number in range(rounds):
                for screen in SCREENS:
                    for page in PAGES[number % 2:] + PAGES[:number % 2]:
                        self.visit(page, screen)
                progress(f"web round {number + 1}/{rounds}")
            self.transfer()
            self.idle()
        finally:
            self.browser.close()
            self.server.stop()
            self.floor_directory.cleanup()

    def median(self, name):
        values = [value for value in self.figures.get(name, []) if value is not None]
        return statistics.median(values) if values else None


def table(bench, rounds):
    """The web figures as lines of text: medians, the ratio to the floor and the goals."""
    served, page = bench.median("served_bytes"), bench.median("page_bytes")
    met = lambda ok: "met" if ok else "MISSED"  # noqa: E731
    rows = [("figure (median)", "board", "floor", "board/floor", "goal")]
    for name, width, height, ratio, _ in SCREENS:
        board, floor = bench.median(f"board_{name}first_frame_ms"), bench.median(f"floor_{name}first_frame_ms")
        rows.append((f"navigation to the first frame, {width} x {height} at ratio {ratio} (ms)", f"{board:.0f}",
                     f"{floor:.0f}", f"{board / floor:.2f}", f"<= 1.5 x floor: {met(board / floor <= 1.5)}"))
    rows += [
        ("first visit: bytes served, offline copy included (MB)", f"{served / 1e6:.2f}", "", "",
         f"<= 1.5: {met(served <= 1.5e6)}"),
        ("  of which the page's own requests (MB, encodedDataLength)", f"{page / 1e6:.2f}", "", "", ""),
    ]
    asleep = bench.median("asleep_after_s")
    rows.append(("idle: the audio asleep after the word (s)", "-" if asleep is None else f"{asleep:.1f}", "", "",
                 f"<= {SLEEP_DEADLINE}: {met(asleep is not None)}"))
    for name, after in (("idle", "the audio slept"), ("idle_resized", "a resize that followed")):
        frames, timers, script = (bench.median(f"{name}_{figure}") for figure in ("frames", "timers", "script_ms"))
        rows += [
            (f"idle: frames and timers asked for in {IDLE_SECONDS} s after {after}", f"{frames + timers:.0f}", "",
             "", f"<= 0: {met(frames + timers == 0)}"),
            (f"  script time in those {IDLE_SECONDS} s (ms)", f"{script:.1f}", "", "", ""),
        ]
    widths = [max(len(row[column]) for row in rows) for column in range(4)]
    lines = [f"Kordevan on the web: {rounds} rounds in headless chromium, each visit a first one; "
             f"the bytes and the idle figure from one visit each"]
    for index, row in enumerate(rows):
        cells = [row[0].ljust(widths[0])] + [cell.rjust(width) for cell, width in zip(row[1:4], widths[1:4])]
        lines.append("  ".join(cells + [row[4]]).rstrip())
        if index == 0:
            lines.append("  ".join("-" * width for width in widths))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--rounds", type=int, default=30)
    parser.add_argument("--chromium")
    arguments = parser.parse_args()
    bench = WebBench(arguments.site, arguments.chromium)
    bench.run(arguments.rounds)
    print("\n".join(table(bench, arguments.rounds)))


if __name__ == "__main__":
    main()
