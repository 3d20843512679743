"""A new build of the site takes over at the next visit, in whichever engine the command line names: the page,
the program and the recordings are the new build's, and the copy of the old build is gone. A panel held down
when the new build takes over keeps the old page until it is let go and its word has been heard."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import board_page
from board_page import RED, WORKER_ACTIVE, Board, centre, open_browser, recording
from exchange import BrowserError
from site_server import Fault, SiteServer

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NEXT_BUILD_MARK = '<meta name="kordevan-test-build" content="next">'
NEXT_BUILD_SHOWN = "document.querySelector('meta[name=kordevan-test-build]') !== null"
CACHES = "caches.keys()"
# Marks the page that the new build's worker took over (a page that reloads loses the mark).
TAKEOVER_WATCH = ("navigator.serviceWorker.addEventListener('controllerchange',"
                  " () => { window.kordevanTakenOver = true; }, { once: true })")
TAKEN_OVER = "window.kordevanTakenOver === true"
# Keeps the moment the button was let go for the page that replaces this one (sessionStorage outlives a reload).
RELEASE_WATCH = ("document.addEventListener('pointerup', () => sessionStorage.setItem('kordevanReleasedAt',"
                 " performance.timeOrigin + performance.now()), { capture: true, once: true })")
# The page's own start, which a reload sets, and the moment the old page's button was let go.
RELOADED_AFTER = "[performance.timeOrigin, Number(sessionStorage.getItem('kordevanReleasedAt'))]"
PANEL = 7


def build_name(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as worker:
        return re.search(r'const BUILD = "(\w+)"', worker.read()).group(1)


def next_build(site, directory):
    """A copy of the site as the next build: a page of its own, and a program whose recording of the panel
    differs in a run of samples. The samples the panel's word has in it."""
    shutil.copytree(site, directory, dirs_exist_ok=True)
    page = os.path.join(directory, "index.html")
    with open(page, encoding="utf-8") as source:
        text = source.read()
    with open(page, "w", encoding="utf-8") as out:
        out.write(text.replace("<title>Kordevan</title>", "<title>Kordevan</title>" + NEXT_BUILD_MARK, 1))

    _, _, samples = recording(PANEL)
    program_path = os.path.join(directory, "kordevan.wasm")
    with open(program_path, "rb") as source:
        program = bytearray(source.read())
    # A run of 16 loud samples, found in the program where the recording's bytes are.
    first = next(i for i in range(len(samples) // 2, len(samples) - 16)
                 if all(0 < abs(s) < 30000 for s in samples[i:i + 16]))
    original = b"".join(s.to_bytes(2, "little", signed=True) for s in samples[first:first + 16])
    at = program.index(original)
    changed = [s + 1000 for s in samples[first:first + 16]]
    program[at:at + 32] = b"".join(s.to_bytes(2, "little", signed=True) for s in changed)
    with open(program_path, "wb") as out:
        out.write(program)
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "write_service_worker.py"), directory,
                    os.path.join(ROOT, "resources", "web", "sw.js.in")], check=True)
    return samples[:first] + changed + samples[first + 16:]


def wait_through_reloads(tab, expression, timeout=30):
    """Polls an expression while the page may be replaced under it."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = tab.evaluate(expression)
            if value:
                return value
        except BrowserError:
            pass
        if time.monotonic() > deadline:
            raise TimeoutError(f"still false after {timeout} s: {expression}")
        time.sleep(0.05)


class UpdateTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="kordevan-next-build-")
        self.server = SiteServer(board_page.ARGS.site)
        self.browser = open_browser()
        self.tab = self.browser.new_tab()

    def tearDown(self):
        self.tab.close()
        self.browser.close()
        self.server.stop()
        shutil.rmtree(self.directory, ignore_errors=True)

    def visit_then_deploy_the_next_build(self):
        """A first visit, which keeps this build's copy; then the server has the next build. The next build's
        recording of the panel, and the board."""
        next_samples = next_build(board_page.ARGS.site, self.directory)
        board = Board(self.tab, self.server.url)
        self.tab.wait_for(WORKER_ACTIVE, timeout=20)
        self.assertEqual(self.tab.evaluate(CACHES), [f"kordevan-{build_name(board_page.ARGS.site)}"])
        self.server.directory = self.directory
        self.server.reset_counts()
        return next_samples, board

    def assert_the_page_is_the_next_build(self, board, next_samples):
        wait_through_reloads(self.tab, NEXT_BUILD_SHOWN)
        board.wait_for_first_frame()
        self.assertEqual(self.tab.evaluate(CACHES), [f"kordevan-{build_name(self.directory)}"])
        # Only what changed came over the network (the page, the program, the worker); the rest of the new
        # copy came from the old one.
        self.assertEqual(sorted(set(self.server.paths)), ["/", "/kordevan.wasm", "/sw.js"])
        self.assertEqual(self.server.paths.count("/kordevan.wasm"), 1)
        board.click(PANEL)
        board.wait_for_sounds(1)
        self.assertTrue(board.samples(0) == next_samples, "the word is not the new build's recording")
        self.assertEqual(board.console_errors(), [])

    def test_the_next_visit_takes_the_new_build_and_drops_the_old_copy(self):
        next_samples, board = self.visit_then_deploy_the_next_build()
        self.tab.start_navigation(self.server.url)
        self.assert_the_page_is_the_next_build(board, next_samples)

    def test_a_panel_held_when_the_new_build_takes_over_is_let_go_before_the_page_reloads(self):
        """The next visit opens the old copy, and its panel is pressed and held while the new build's program
        is still on its way; the new build takes over with the panel held. The page stays, the panel pressed,
        until the button is let go and the click's word has been heard; then it reloads into the new build."""
        next_samples, board = self.visit_then_deploy_the_next_build()
        go_on = threading.Event()
        self.server.faults["/kordevan.wasm"] = Fault(pause_at=0, resume=go_on)
        board.open(self.server.url)
        self.tab.evaluate(TAKEOVER_WATCH)
        x, y = centre(PANEL)
        board.move(x, y)
        board.press(x, y)
        go_on.set()
        wait_through_reloads(self.tab, f"{TAKEN_OVER} || {NEXT_BUILD_SHOWN}")
        self.assertEqual(self.tab.evaluate(f"[{TAKEN_OVER}, {NEXT_BUILD_SHOWN}]"), [True, False],
                         "the page reloaded while a panel was held")
        self.assertGreater(board.inside(board.shot(), PANEL).count(RED), 10, "the held panel is no longer pressed")
        self.tab.evaluate(RELEASE_WATCH)
        self.tab.mouse("mouseReleased", *board.at(x, y))
        wait_through_reloads(self.tab, NEXT_BUILD_SHOWN)
        # When the new page began, which a reload started at the takeover, or at the release, would have
        # made earlier: the old page waited until the click's word had been heard.
        reloaded, released = self.tab.evaluate(RELOADED_AFTER)
        self.assertGreater(released, 0, "the release was never seen")
        rate, channels, samples = recording(PANEL)
        word_ms = 1000 * len(samples) / channels / rate
        self.assertGreaterEqual(reloaded - released, word_ms, "the page reloaded before the click's word was heard")
        self.assert_the_page_is_the_next_build(board, next_samples)

if __name__ == "__main__":
    board_page.main()
