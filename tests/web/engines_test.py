"""The page as a learner meets it, in whichever engine the command line names (--engine chromium, webkit or
firefox): the board at rest, pointed at, pressed and clicked, what a screen reader is told it is, its words
heard, three taps on a phone, a first visit that asks for each file once and then works offline, and every
way a start can fail or stall: the program missing, the recordings slow, a font that never arrives, an
abort, a trap or a script error."""

import collections
import sys
import threading
import time

import board_page
from board_page import (BLUE, COPY_FILLED, HEADING_BAND, PANELS, RED, WHITE, WORKER_ACTIVE, Board, BoardAssertions,
                        BoardTestCase, LoadingBoard, centre, hovered_colours, into_the_recordings, open_browser,
                        program_bytes, resting_colours, site_paths, wait_until)
from site_server import Fault, SiteServer

MAY, THURSDAY, FRIDAY, SATURDAY, OCTOBER = 4, 15, 16, 17, 9
FAILURE_SHOWN = "document.getElementById('kordevan-failure')?.hidden === false"
# What a screen reader says the board is.
BOARD_NAME = "Kordevan: twelve month panels and seven day panels; touch one to hear its Greek name"

# Makes the program fail on demand, from inside one of its own calls: kordevanFault set to "abort" calls the
# runtime's abort (as C's abort and std::terminate do), "trap" runs a WebAssembly instruction that traps, and
# "script" throws an error of the page's script; the next time the program fills a rectangle.
FAULTS = """
(() => {
  // (module (func (export "trap") unreachable))
  const TRAP = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 7, 8, 1, 4, 116, 114,
                               97, 112, 0, 0, 10, 5, 1, 3, 0, 0, 11]);
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (module, imports, ...rest) {
    const functions = Object.values(imports || {}).flatMap((members) => Object.entries(members || {}));
    const named = (name) => functions.find(([, value]) => typeof value === "function" && value.name === name);
    const abort = named("_abort");
    const fill = named("_kordevan_canvas_fill_rect");
    if (abort && fill) {
      const [key, original] = fill;
      const owner = Object.values(imports).find((members) => members && members[key] === original);
      owner[key] = function (...args) {
        const fault = window.kordevanFault;
        window.kordevanFault = null;
        if (fault === "abort") abort[1]();
        if (fault === "trap") new WebAssembly.Instance(new WebAssembly.Module(TRAP)).exports.trap();
        if (fault === "script") throw new TypeError("a fault of the page's script, on purpose");
        return original.apply(this, args);
      };
    }
    return instantiate.call(this, module, imports, ...rest);
  };
})();
"""


def panel_colour(board, shot, panel):
    left, top, _, _ = PANELS[panel]
    return board.pixel(shot, left + 2, top + 2)


class BoardInTheEngineTest(BoardTestCase):
    def test_the_board_at_rest_pointed_at_pressed_and_clicked(self):
        board = self.board
        shot = board.shot()
        self.save_screenshot(f"{board_page.ARGS.engine}-rest.png")
        self.assert_panels_at_rest(board, shot)

        board.move(*centre(MAY))
        shot = board.shot()
        self.assertEqual(panel_colour(board, shot, MAY), hovered_colours(MAY)[0])
        self.assertGreater(board.inside(shot, MAY).count(hovered_colours(MAY)[1]), 10)

        for panel in (FRIDAY, OCTOBER):
            with self.subTest(panel=panel):
                x, y = centre(panel)
                board.move(x, y)
                board.press(x, y)
                shot = board.shot()
                if panel == FRIDAY:
                    self.save_screenshot(f"{board_page.ARGS.engine}-day-pressed.png")
                    red = board.panel_span(shot, panel, RED)
                    self.assertGreater(red[1] - red[0], PANELS[panel][2] / 3)  # "Παρασκευή", not "Π"
                self.assertEqual(panel_colour(board, shot, panel), hovered_colours(panel)[0])
                self.assertGreater(board.inside(shot, panel).count(RED), 10)
                self.assertIsNotNone(board.span(shot, HEADING_BAND, WHITE))
                board.release(x, y)

        shot = board.shot()
        self.save_screenshot(f"{board_page.ARGS.engine}-month-clicked.png")
        self.assertEqual(panel_colour(board, shot, OCTOBER), RED)
        self.assertEqual(len(board.wait_for_sounds(2)), 2)
        self.assert_samples_are(0, FRIDAY)
        self.assert_samples_are(1, OCTOBER)
        self.assert_heard()

    def test_a_screen_reader_is_told_what_the_board_is(self):
        """The canvas, which shows its panels only as pixels, is an image to a screen reader, named by what the
        board holds and how it is used: as the engine's accessibility tree has it."""
        if not self.tab.exposes("#board", "image", BOARD_NAME):
            markup = self.tab.evaluate("['role', 'aria-label'].map((name) =>"
                                       " document.getElementById('board').getAttribute(name))")
            self.fail(f"the board is not an image named {BOARD_NAME!r} to a screen reader;"
                      f" its role and label: {markup}")

    def test_a_word_after_a_pause_sounds(self):
        board = self.board
        board.click(2)
        word = board.wait_for_sounds(1)[0]
        self.assertTrue(wait_until(lambda: board.sounds()[0]["endedAt"] is not None,
                                   word["length"] / word["sampleRate"] + 3), "the first word never ended")
        time.sleep(2)
        board.click(13)
        board.wait_for_sounds(2)
        self.assert_samples_are(1, 13)
        self.assert_heard()

    def test_three_taps_leave_the_last_panel_marked(self):
        """On a phone: each tap presses and clicks, and the panel tapped before goes back to rest with its
        caption showing (no red caption on a red face). A held day shows what a mouse's press shows."""
        board = self.board
        by_touch = getattr(self.tab, "delivers_touch", True)
        for panel in (MAY, THURSDAY, SATURDAY):
            if by_touch:
                board.touch("touchStart", centre(panel))
                if panel == SATURDAY:
                    shot = board.shot()
                    self.assertEqual(panel_colour(board, shot, panel), hovered_colours(panel)[0])
                    self.assertIsNotNone(board.panel_span(shot, panel, RED))
                board.touch("touchEnd")
            else:
                board.click(panel)
        shot = board.shot()
        self.save_screenshot(f"{board_page.ARGS.engine}-three-taps.png")
        self.assertEqual(panel_colour(board, shot, SATURDAY), RED)
        for panel in (MAY, THURSDAY):
            with self.subTest(panel=panel):
                background, caption = resting_colours(panel)
                self.assertEqual(panel_colour(board, shot, panel), background)
                self.assertGreater(board.inside(shot, panel).count(caption), 20)
                self.assertNotIn(RED, board.inside(shot, panel))
        board.wait_for_sounds(3)
        self.assert_samples_are(2, SATURDAY)


class SiteInTheEngineTest(BoardAssertions):
    """Each test with its own server, which it may make fail, and a fresh tab of the module's browser."""

    @classmethod
    def setUpClass(cls):
        cls.browser = open_browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.server = None
        self.tab = self.browser.new_tab()

    def tearDown(self):
        self.tab.close()
        if self.server:
            self.server.stop()

    def serve(self, **options):
        self.server = SiteServer(board_page.ARGS.site, **options)
        return self.server

    def failure_sentence(self):
        self.tab.wait_for(FAILURE_SHOWN, timeout=20)
        return self.tab.evaluate("document.getElementById('kordevan-failure-message').textContent")

    def test_a_first_visit_asks_for_each_file_once_then_the_page_opens_and_speaks_offline(self):
        server = self.serve(cache_control=None)
        board = Board(self.tab, server.url)
        self.tab.wait_for(WORKER_ACTIVE, timeout=30)
        self.tab.wait_for(COPY_FILLED, timeout=30)
        asked = collections.Counter(path.split("?")[0] for path in server.paths)
        self.assertEqual(set(asked), site_paths())
        if getattr(self.tab, "http_cache", True):
            self.assertEqual({path: count for path, count in asked.items() if count > 1}, {})
        else:
            # Without an HTTP cache the offline copy fetches again what the browser loaded for the page (the
            # page, its stylesheet, its fonts, its icons); the program it takes from the page, never twice.
            self.assertEqual(asked["/kordevan.wasm"], 1)
            self.assertEqual({path: count for path, count in asked.items() if count > 2}, {})
        print(f"{board_page.ARGS.engine}: a first visit, the offline copy filled: {server.bytes_sent} bytes in"
              f" {len(server.paths)} requests", file=sys.stderr)

        server.stop()
        self.server = None
        board.open()
        self.assertTrue(self.tab.evaluate("navigator.serviceWorker.controller !== null"))
        board.click(7)
        self.assertEqual(panel_colour(board, board.shot(), 7), RED)
        board.wait_for_sounds(1)
        self.assert_samples_are(0, 7, board)
        self.assertEqual(board.console_errors(), [])

    def test_a_missing_program_says_so(self):
        server = self.serve()
        server.faults["/kordevan.wasm"] = Fault(status=404)
        self.tab.start_navigation(server.url)
        self.assertIn("its program file is missing from the server", self.failure_sentence())

    def test_the_board_answers_while_the_recordings_are_on_their_way(self):
        """A slow network: the code is in, the recordings are held back. Clicks light and redden their panels
        at once; when the recordings come soon after, the last click's word is spoken, once."""
        go_on = threading.Event()
        server = self.serve()
        server.faults["/kordevan.wasm"] = Fault(pause_at=into_the_recordings(program_bytes()), resume=go_on)
        board = LoadingBoard(self.tab, server.url)
        board.move(*centre(3))
        self.assertEqual(panel_colour(board, board.shot(), 3), hovered_colours(3)[0], "no light while loading")
        board.click(3)
        board.click(7)
        shot = board.shot()
        self.assertEqual(panel_colour(board, shot, 7), RED)
        self.assertEqual(panel_colour(board, shot, 3), resting_colours(3)[0])
        self.assertEqual(board.sounds(), [])
        go_on.set()
        board.wait_for_sounds(1, timeout=10)
        self.assert_samples_are(0, 7, board)
        # A word held back and replayed would come before the word of a later click.
        board.click(11)
        board.wait_for_sounds(2)
        self.assert_samples_are(1, 11, board)
        self.assertEqual(board.console_errors(), [])

    def test_a_font_that_never_arrives_does_not_hold_the_board_back(self):
        server = self.serve()
        never = threading.Event()
        server.faults["/fonts/LiberationSansNarrow-Bold.woff2"] = Fault(pause_at=0, resume=never)
        started = time.monotonic()
        board = LoadingBoard(self.tab, server.url)
        self.assertLess(time.monotonic() - started, 10)
        shot = board.shot()
        self.assertEqual(panel_colour(board, shot, 0), BLUE)
        for panel in (0, 9, FRIDAY):
            self.assertGreater(board.inside(shot, panel).count(resting_colours(panel)[1]), 20)
        self.assertFalse(self.tab.evaluate(FAILURE_SHOWN))
        # The font, once it comes, measures and paints the captions anew.
        drawn = board.inside(shot, 7)
        never.set()
        self.assertTrue(wait_until(lambda: board.inside(board.shot(), 7) != drawn, 10),
                        "the board was not painted again with its font")
        self.assert_panels_at_rest(board, board.shot())
        board.click(FRIDAY)
        self.assertEqual(panel_colour(board, board.shot(), FRIDAY), RED)

    def test_the_program_stopping_shows_the_error_box(self):
        """An abort (what std::terminate ends in), a trap or an error of the page's script, from inside the
        program: before its first frame, or after it, as the board is used."""
        cases = [(fault, before) for fault in ("abort", "trap", "script") for before in (True, False)]
        for fault, before in cases:
            with self.subTest(fault=fault, before_the_first_frame=before):
                tab = self.browser.new_tab()
                server = SiteServer(board_page.ARGS.site)
                try:
                    tab.add_script(FAULTS + (f"window.kordevanFault = {fault!r};" if before else ""))
                    tab.start_navigation(server.url)
                    if not before:
                        tab.wait_for("performance.getEntriesByName('kordevan-first-frame').length > 0")
                        tab.evaluate(f"window.kordevanFault = {fault!r}")
                        tab.mouse("mouseMoved", 60, 60)
                    sentence = self.shown_sentence(tab)
                    self.assertRegex(sentence, r"^Kordevan [a-z ]+[^.]*\. .+\.$")
                    self.assertNotIn("unknown", sentence)
                    self.assertTrue(any(fault_detail(fault) in error.lower() for error in tab.console_errors()),
                                    f"no detail in the console: {tab.console_errors()}")
                finally:
                    tab.close()
                    server.stop()

    def shown_sentence(self, tab):
        """The sentence of whichever box says the program stopped: the page's, or the program's own."""
        return tab.wait_for("(() => { const failure = document.getElementById('kordevan-failure');"
                            " if (failure && !failure.hidden)"
                            "   return document.getElementById('kordevan-failure-message').textContent;"
                            " const box = document.getElementById('kordevan-error-message');"
                            " return box ? box.textContent : ''; })()", timeout=20)


def fault_detail(fault):
    return {"abort": "abort", "trap": "unreachable", "script": "on purpose"}[fault]


if __name__ == "__main__":
    board_page.main()
