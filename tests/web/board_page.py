"""The board as a web page in headless chromium: the served site, a browser, and a tab that points, presses,
touches and looks at the board in its design pixels, as the Linux suite's desktop helper does in a window."""

import argparse
import math
import os
import sys
import time
import unittest
import wave

from chromium import Chromium
from site_server import SiteServer

HERE = os.path.dirname(os.path.abspath(__file__))
RECORDINGS = os.path.join(HERE, "..", "..", "resources", "recordings")
sys.path.insert(0, os.path.join(HERE, "..", "support"))

# The board's size and panels, in its design pixels; the tests take them from here too.
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, FIRST_DAY, PANELS, centre, to_device  # noqa: E402,F401

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)
# The page fits the board inside the viewport less this margin on every side (kordevan.css), at most this
# many times its design size (page.js).
MARGIN, LARGEST_SCALE = 8, 3
# Where the heading's text goes: it starts at 100, or at 130 once a month was pressed.
HEADING_BAND = (90, 140, 340, 180)
# The section of kordevan.wasm that holds its embedded files, after its code.
SECTION_NAME = b"kordevan.trailing-data"
# The page's service worker has taken over, and its offline copy is complete (the page's downloads, handed
# over to it, are gone).
WORKER_ACTIVE = "navigator.serviceWorker.ready.then((registration) => registration.active.state === 'activated')"
COPY_FILLED = "caches.keys().then((names) => names.length === 1 && names[0] !== 'kordevan-downloads')"


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the built site (build-web/site)")
    parser.add_argument("--engine", choices=ENGINES, default="chromium",
                        help="the browser engine the page is tried in (chromium unless told)")
    parser.add_argument("--chromium", help="the browser, chromium on PATH unless told")
    parser.add_argument("--browser", help="the engine's browser or driver, found on PATH unless told")
    parser.add_argument("--screenshots", help="also save the screenshots the tests take here")
    known, _ = parser.parse_known_args()
    return known


ARGS = None

ENGINES = ("chromium", "webkit", "firefox")


def open_browser(engine=None):
    """A browser of the command line's engine, or of `engine`."""
    engine = engine or ARGS.engine
    if engine == "webkit":
        from webkit import WebKit
        return WebKit(ARGS.browser)
    if engine == "firefox":
        from firefox import Firefox
        return Firefox(ARGS.browser)
    return Chromium(ARGS.chromium or ARGS.browser)


def main():
    """Runs the calling test module with the command line's site and browser."""
    global ARGS
    ARGS = arguments()
    unittest.main(module="__main__", argv=sys.argv[:1], verbosity=2)


def program_bytes():
    with open(os.path.join(ARGS.site, "kordevan.wasm"), "rb") as program:
        return program.read()


def into_the_recordings(program):
    """A little way into the embedded files: the code before them is all in."""
    return program.index(SECTION_NAME) + len(SECTION_NAME) + 64


def site_paths():
    """Every file of the site as a URL path; the page is asked for as the site's folder."""
    files = sorted(os.path.relpath(os.path.join(folder, name), ARGS.site).replace(os.sep, "/")
                   for folder, _, names in os.walk(ARGS.site) for name in names)
    return {"/"} | {"/" + name for name in files if name != "index.html"}


def fitted_scale(viewport_width, viewport_height):
    """How many CSS pixels the page gives a design pixel in a viewport of this size: the largest scale at
    which the board fits inside the margin, capped."""
    return min((viewport_width - 2 * MARGIN) / BOARD_WIDTH, (viewport_height - 2 * MARGIN) / BOARD_HEIGHT,
               LARGEST_SCALE)


def is_day(panel):
    return panel >= FIRST_DAY


def resting_colours(panel):
    """(background, caption) of a panel nobody points at: blue months with white numerals, white days with
    blue initials. A panel pointed at swaps the two."""
    return (WHITE, BLUE) if is_day(panel) else (BLUE, WHITE)


def hovered_colours(panel):
    return tuple(reversed(resting_colours(panel)))


def recording(panel):
    """(sample rate, channels, 16-bit samples) of the panel's recording as committed."""
    with wave.open(os.path.join(RECORDINGS, f"NUM_{panel + 1}.wav"), "rb") as wav:
        frames = wav.readframes(wav.getnframes())
        rate, channels = wav.getframerate(), wav.getnchannels()
    return rate, channels, [int.from_bytes(frames[i:i + 2], "little", signed=True) for i in range(0, len(frames), 2)]


class Board:
    """The page in one tab. Positions are the board's design pixels; what is read back is device pixels of the
    canvas, at the board's scale (the fitted scale times the tab's pixel ratio)."""

    def __init__(self, tab, url):
        self.tab = tab
        self.held = False
        with open(os.path.join(HERE, "page_hooks.js"), encoding="utf-8") as hooks:
            tab.add_script(hooks.read())
        self.open(url)

    def open(self, url=None):
        if url:
            self.tab.navigate(url)
        else:
            self.tab.reload()
        self.wait_for_first_frame()

    def wait_for_first_frame(self):
        self.tab.wait_for("performance.getEntriesByName('kordevan-first-frame').length > 0")
        self.measure()
        self.settle()

    def measure(self):
        """Where the board is and at what scale, after the first frame or a change of the screen."""
        rect = self.tab.evaluate("(() => { const r = document.getElementById('board').getBoundingClientRect();"
                                 " return [r.left, r.top, r.width, r.height]; })()")
        self.left, self.top, self.width, self.height = rect
        width, height, self.ratio = self.tab.evaluate(
            "[document.documentElement.clientWidth, document.documentElement.clientHeight, devicePixelRatio]")
        self.fit = fitted_scale(width, height)
        # Device pixels a design pixel.
        self.scale = self.fit * self.ratio

    def device(self, design):
        return to_device(design, self.scale)

    def settle(self):
        self.tab.evaluate("kordevanTest.settle()")

    def at(self, x, y):
        """The viewport point of design pixel (x, y): the middle of the device pixels it is painted on."""
        return (self.left + (self.device(x) + self.device(x + 1)) / 2 / self.ratio,
                self.top + (self.device(y) + self.device(y + 1)) / 2 / self.ratio)

    def shot(self):
        """The board as the screen shows it, in device pixels. A board centred at a half CSS pixel lands on
        whole device pixels wherever the browser puts it, so its corner is found on the screen itself: the
        first pixel of the form's blue beside the page's dark background."""
        ratio = self.ratio
        # A little of the page around the board: fewer pixels to decode than the whole viewport.
        clip_left, clip_top = math.floor(self.left) - 2, math.floor(self.top) - 2
        screen = self.tab.screenshot((clip_left, clip_top, math.ceil(self.width) + 5, math.ceil(self.height) + 5))
        middle = round((self.top - clip_top) * ratio) + self.device(133)
        guess = round((self.left - clip_left) * ratio)
        left = next((x for x in range(guess - 2, guess + 3) if screen.pixel(x, middle) == BLUE), None)
        if left is None:
            raise AssertionError(f"no blue form at device pixel {guess} of row {middle}, where the board should be")
        guess = round((self.top - clip_top) * ratio)
        top = next((y for y in range(guess - 2, guess + 3) if screen.pixel(left + 1, y) == BLUE), None)
        if top is None:
            raise AssertionError(f"no blue form at device pixel {guess} of column {left + 1}, where the board should be")
        return screen.crop(left, top, self.device(BOARD_WIDTH), self.device(BOARD_HEIGHT))

    def save(self, path):
        self.tab.save_screenshot(path)

    def pixel(self, shot, x, y):
        """The colour of design pixel (x, y): of the first device pixel it is painted on."""
        return shot.pixel(self.device(x), self.device(y))

    def inside(self, shot, panel):
        """The colours inside a panel's bevel, in device pixels."""
        left, top, width, height = PANELS[panel]
        return shot.pixels(self.device(left + 1), self.device(top + 1), self.device(left + width - 1),
                           self.device(top + height - 1))

    def span(self, shot, rect, colour):
        """(leftmost, rightmost) design x of `colour` within rect (left, top, right, bottom), or None."""
        left, top, right, bottom = rect
        s = self.scale
        xs = [x for y in range(self.device(top), self.device(bottom))
              for x in range(self.device(left), self.device(right)) if shot.pixel(x, y) == colour]
        return (min(xs) / s, max(xs) / s) if xs else None

    def panel_span(self, shot, panel, colour):
        left, top, width, height = PANELS[panel]
        return self.span(shot, (left + 1, top + 1, left + width - 1, top + height - 1), colour)

    def move(self, x, y, held=False):
        self.tab.mouse("mouseMoved", *self.at(x, y), held=held)
        self.settle()

    def press(self, x, y):
        self.tab.mouse("mousePressed", *self.at(x, y))
        self.held = True
        self.settle()

    def release(self, x, y):
        self.tab.mouse("mouseReleased", *self.at(x, y))
        self.held = False
        self.settle()

    def let_go(self):
        """Lets the button up off the board if a check failed while it was down, so the next one starts clean."""
        if self.held:
            self.release(-20, -20)

    def click(self, panel):
        x, y = centre(panel)
        self.move(x, y)
        self.press(x, y)
        self.release(x, y)

    def touch(self, kind, *points):
        self.tab.touch(kind, [self.at(x, y) for x, y in points])
        self.settle()

    def sounds(self):
        """What was started: per source, its buffer's length, rate and channels, and when it started, was
        stopped and ended (page milliseconds, or None)."""
        return self.tab.evaluate("kordevanTest.sounds")

    def wait_for_sounds(self, count, timeout=5):
        self.tab.wait_for(f"kordevanTest.sounds.length >= {count}", timeout)
        return self.sounds()

    def samples(self, index):
        return self.tab.evaluate(f"kordevanTest.samples({index})")

    def console_errors(self):
        return self.tab.console_errors()


class LoadingBoard(Board):
    """The board as soon as its first frame is painted, without waiting for the page's load event, which a
    file still on its way holds back."""

    def open(self, url=None):
        self.tab.start_navigation(url)
        self.wait_for_first_frame()


class BoardAssertions(unittest.TestCase):
    """What a test checks of a board in its tab (self.board unless given)."""

    def assert_panels_at_rest(self, board, shot):
        """Every panel raised, in its resting colours, with its caption, on the blue form; nothing red."""
        self.assertEqual(board.pixel(shot, 2, 2), BLUE)
        self.assertEqual(board.pixel(shot, BOARD_WIDTH - 1, BOARD_HEIGHT - 1), BLUE)
        for panel, (left, top, width, height) in enumerate(PANELS):
            with self.subTest(panel=panel):
                background, caption = resting_colours(panel)
                right, bottom = left + width - 1, top + height - 1
                self.assertEqual(board.pixel(shot, left + 2, top + 2), background)
                self.assertEqual(board.pixel(shot, right - 2, bottom - 2), background)
                self.assertEqual(board.pixel(shot, left + 5, top), WHITE)  # raised: light top and left
                self.assertEqual(board.pixel(shot, left, top + 5), WHITE)
                self.assertEqual(board.pixel(shot, left + 5, bottom), SHADOW)  # dark bottom and right
                self.assertEqual(board.pixel(shot, right, top + 5), SHADOW)
                self.assertEqual(board.pixel(shot, left - 1, top + 5), BLUE)  # the form just outside
                self.assertGreater(board.inside(shot, panel).count(caption), 20)
        self.assertNotIn(RED, shot.pixels(0, 0, shot.width, shot.height))

    def assert_samples_are(self, index, panel, board=None):
        """The index-th started sound is the panel's own recording: its rate, its length, its samples."""
        board = board or self.board
        rate, channels, samples = recording(panel)
        sound = board.sounds()[index]
        self.assertEqual((sound["sampleRate"], sound["channels"], sound["length"]), (rate, channels, len(samples)))
        self.assertTrue(board.samples(index) == samples, f"source {index} does not hold NUM_{panel + 1}.wav")


    def assert_heard(self):
        """The context's clock moves and the last word reached the speakers: a real audio thread renders it."""
        tab = self.tab
        before = tab.evaluate("kordevanTest.contexts[0].currentTime")
        self.assertTrue(wait_until(lambda: tab.evaluate("kordevanTest.contexts[0].currentTime") > before + 0.1, 10),
                        "the audio context's clock stands still")
        self.assertTrue(wait_until(lambda: tab.evaluate("kordevanTest.sounds.at(-1).loudest") > 0.01, 10),
                        "no samples reach the audio destination")


class BoardTestCase(BoardAssertions):
    """One browser and one server for a test module; a fresh tab, in a browser context of its own, per test.
    Every test ends with no error on the page's console: no uncaught exception, console.error or failed load."""

    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(ARGS.site)
        cls.browser = open_browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.stop()

    def setUp(self):
        self.tab = self.browser.new_tab(scale=self.scale)
        self.board = Board(self.tab, self.server.url)

    def tearDown(self):
        try:
            self.assertEqual(self.board.console_errors(), [])
        finally:
            self.tab.close()

    def save_screenshot(self, name):
        """Keeps a screenshot of the board for a person to look at, when the command line asks for them."""
        if ARGS.screenshots:
            os.makedirs(ARGS.screenshots, exist_ok=True)
            self.board.save(os.path.join(ARGS.screenshots, name))


def wait_until(condition, timeout, interval=0.05):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(interval)
    return True
