"""What comes late on a slow network, in whichever engine the command line names: the page's stylesheet and
its fonts after the board was drawn without them, and the recordings after a panel was tapped. The board is
placed by its own faces once they come, and a word is spoken when the recordings come only if that is soon
after its tap."""

import os
import threading

import board_page
from board_page import (BoardAssertions, Board, LoadingBoard, centre, into_the_recordings, open_browser,
                        program_bytes, wait_until)
from site_server import Fault, SiteServer

BOARD_FONTS = ("/fonts/LiberationSans-Bold.woff2", "/fonts/LiberationSansNarrow-Bold.woff2")
# How long after its tap a word held for the recordings is still spoken (the sound service's patience).
PATIENCE_SECONDS = 1.5
MARCH = 2  # its word is NUM_3

# The page's warnings, from before its own scripts run: the start script says when it stops waiting for the
# fonts. When the last finger or button was lifted (before the board hears of it), and the audio buffers the
# page makes: the recordings are in once it has made one for each.
WATCH = """
(() => {
  window.kordevanWarnings = [];
  const warn = console.warn;
  console.warn = function (...args) {
    kordevanWarnings.push(args.map(String).join(" "));
    return warn.apply(this, args);
  };
  window.kordevanLiftedAt = null;
  document.addEventListener("pointerup", () => { kordevanLiftedAt = performance.now(); }, true);
  window.kordevanBuffers = { made: 0, lastAt: null };
  const create = BaseAudioContext.prototype.createBuffer;
  BaseAudioContext.prototype.createBuffer = function (...args) {
    kordevanBuffers.made++;
    kordevanBuffers.lastAt = performance.now();
    return create.apply(this, args);
  };
})();
"""
FONT_WAIT_OVER = "window.kordevanWarnings?.some((warning) => warning.includes(\"the board's fonts are late\"))"


def colours(shot):
    return shot.pixels(0, 0, shot.width, shot.height)


class LateStylesheetBoard(LoadingBoard):
    """The board of a page whose stylesheet is held back until the start script has stopped waiting for the
    fonts, then let go."""

    def __init__(self, tab, url, stylesheet):
        self.stylesheet = stylesheet
        super().__init__(tab, url)

    def open(self, url=None):
        self.tab.start_navigation(url)
        self.tab.wait_for(FONT_WAIT_OVER, timeout=20)
        self.stylesheet.set()
        self.wait_for_first_frame()


class LateTest(BoardAssertions):
    """Each case with its own server, which holds files back, and a fresh tab of the module's browser."""

    @classmethod
    def setUpClass(cls):
        cls.browser = open_browser()
        # The board as it is drawn with its fonts from the start.
        tab = cls.browser.new_tab()
        server = SiteServer(board_page.ARGS.site)
        try:
            cls.reference = colours(Board(tab, server.url).shot())
        finally:
            tab.close()
            server.stop()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.server = self.tab = None

    def tearDown(self):
        self.close()

    def close(self):
        if self.tab:
            self.tab.close()
        if self.server:
            self.server.stop()
        self.server = self.tab = None

    def open_tab(self):
        """A fresh server and a fresh tab that watches the page, for the next case."""
        self.close()
        self.server = SiteServer(board_page.ARGS.site)
        self.tab = self.browser.new_tab()
        self.tab.add_script(WATCH)

    def hold(self, path, at=0):
        """Serves the first `at` bytes of the file, then nothing until the returned event is set."""
        go_on = threading.Event()
        self.server.faults[path] = Fault(pause_at=at, resume=go_on)
        return go_on

    def test_a_stylesheet_later_than_the_font_wait_places_the_captions_by_the_real_faces_once_they_come(self):
        for faces_late_too in (False, True):
            with self.subTest(faces_late_too=faces_late_too):
                self.open_tab()
                stylesheet = self.hold("/kordevan.css")
                faces = [self.hold(path) for path in BOARD_FONTS] if faces_late_too else []
                board = LateStylesheetBoard(self.tab, self.server.url, stylesheet)
                if faces:
                    self.save_screenshot("late-fonts-before-the-faces", board)
                    self.assertNotEqual(colours(board.shot()), self.reference,
                                        "the board was drawn with its faces before they came")
                    for face in faces:
                        face.set()
                self.assertTrue(wait_until(lambda: colours(board.shot()) == self.reference, 10),
                                "the captions are not placed as by the board's own faces")
                self.save_screenshot(f"late-fonts-{'faces' if faces_late_too else 'stylesheet'}", board)
                self.assertEqual(board.console_errors(), [])

    def test_a_word_tapped_while_the_recordings_download_is_spoken_only_if_they_come_soon_after(self):
        for late in (False, True):
            with self.subTest(recordings_come="too late" if late else "soon after the tap"):
                self.open_tab()
                recordings = self.hold("/kordevan.wasm", into_the_recordings(program_bytes()))
                board = LoadingBoard(self.tab, self.server.url)
                self.tap(board, MARCH)
                tapped_at = self.tab.evaluate("kordevanLiftedAt")
                if late:
                    self.tab.wait_for(f"performance.now() > {tapped_at + PATIENCE_SECONDS * 1000 + 100}", timeout=10)
                self.assertEqual(board.sounds(), [], "a word before its recording was in")
                recordings.set()
                # All nineteen buffers are made in the same call that would start the word.
                self.tab.wait_for("kordevanBuffers.made >= 19", timeout=20)
                if not late:
                    arrived_after = self.tab.evaluate("kordevanBuffers.lastAt") - tapped_at
                    self.assertLess(arrived_after, PATIENCE_SECONDS * 1000,
                                    "the machine took longer than the page's patience to bring the recordings")
                else:
                    self.assertEqual(board.sounds(), [], "a word spoken long after its tap")
                    self.tap(board, MARCH)  # the next tap speaks at once
                board.wait_for_sounds(1)
                self.assertEqual(len(board.sounds()), 1)
                self.assert_samples_are(0, MARCH, board)
                self.assert_heard()
                self.assertEqual(board.console_errors(), [])

    def tap(self, board, panel):
        """A finger where the engine's driver delivers one, else the mouse."""
        if getattr(self.tab, "delivers_touch", True):
            board.touch("touchStart", centre(panel))
            board.touch("touchEnd")
        else:
            board.click(panel)

    def save_screenshot(self, name, board):
        if board_page.ARGS.screenshots:
            os.makedirs(board_page.ARGS.screenshots, exist_ok=True)
            board.save(os.path.join(board_page.ARGS.screenshots, f"{board_page.ARGS.engine}-{name}.png"))


if __name__ == "__main__":
    board_page.main()
