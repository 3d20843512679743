"""Every way the page can fail to start shows on the page: its error box, with a sentence saying what went
wrong and what to do, the detail in the console. Recordings that do not arrive whole leave the board working
and say on the page that the words cannot be spoken."""

import os
import unittest

import board_page
from board_page import PANELS, RED, SECTION_NAME, Board, program_bytes
from chromium import Chromium
from site_server import Fault, SiteServer

HTML_PAGE = b"<!DOCTYPE html><html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>"


def code_length(program):
    """Where the embedded files start: the code is all before."""
    return program.index(SECTION_NAME) - 8


def is_shown(element):
    """True once the page has the element and shows it."""
    return f"document.getElementById('{element}')?.hidden === false"


def console_errors(tab):
    return [" ".join(str(arg.get("value", arg.get("description"))) for arg in event["params"]["args"])
            for event in tab.events()
            if event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] == "error"]


class FailureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium(board_page.ARGS.chromium)
        cls.program = program_bytes()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.server = SiteServer(board_page.ARGS.site)
        self.tab = self.browser.new_tab()

    def tearDown(self):
        self.tab.close()
        self.server.stop()

    def open(self, before_the_page=None):
        if before_the_page:
            self.tab.add_script(before_the_page)
        self.tab.call("Page.navigate", url=self.server.url)

    def test_each_way_of_failing_to_start_shows_its_sentence(self):
        code = code_length(self.program)
        cases = [
            # (what goes wrong, its fault, script run before the page's, what the box says, the console's detail)
            ("missing", Fault(status=404), None,
             "its program file is missing from the server. Try again later", "404"),
            ("an HTML page in its place", Fault(body=HTML_PAGE), None,
             "the server sent something else in place of its program file", "not a WebAssembly module"),
            ("cut short in its code", Fault(body=self.program[:code // 2], content_type="application/wasm"), None,
             "arrived incomplete or damaged. Reload the page", "WebAssembly.compile()"),
            ("the connection lost while it loads", Fault(cut_at=code // 2), None,
             "the connection was lost. Check your connection and reload the page.", "kordevan.wasm"),
            ("a browser without WebAssembly", None, "delete window.WebAssembly;",
             "it needs WebAssembly. Open the page in a recent", "no WebAssembly"),
            ("a browser without WebAssembly's exceptions", None, "WebAssembly.validate = () => false;",
             "its WebAssembly is too old. Update the browser", "no exception handling"),
        ]
        for name, fault, before_the_page, sentence, detail in cases:
            with self.subTest(name):
                self.server.faults = {"/kordevan.wasm": fault} if fault else {}
                self.tab.close()
                self.tab = self.browser.new_tab()
                self.open(before_the_page)
                self.tab.wait_for(is_shown("kordevan-failure"), timeout=20)
                message = self.tab.evaluate("document.getElementById('kordevan-failure-message').textContent")
                self.assertIn(sentence, message)
                self.assertTrue(message.startswith("Kordevan c"), message)
                self.assertTrue(self.tab.evaluate("document.getElementById('kordevan-notice').hidden"))
                self.assertTrue(any(detail in error for error in console_errors(self.tab)),
                                f"{detail!r} not in the console: {console_errors(self.tab)}")
                if name == "missing" and board_page.ARGS.screenshots:
                    os.makedirs(board_page.ARGS.screenshots, exist_ok=True)
                    self.tab.save_screenshot(os.path.join(board_page.ARGS.screenshots, "failure-missing.png"))

    def test_the_reload_button_tries_again(self):
        self.server.faults = {"/kordevan.wasm": Fault(status=404)}
        self.open()
        self.tab.wait_for(is_shown("kordevan-failure"), timeout=20)
        self.server.faults = {}
        self.tab.evaluate("document.getElementById('kordevan-reload').click()")
        self.tab.wait_for("performance.getEntriesByName('kordevan-first-frame').length > 0", timeout=20)
        self.assertTrue(self.tab.evaluate("document.getElementById('kordevan-failure').hidden"))

    def test_recordings_cut_short_leave_the_board_working_and_say_so(self):
        self.server.faults = {"/kordevan.wasm": Fault(body=self.program[:code_length(self.program) + 20000],
                                                      content_type="application/wasm")}
        board = Board(self.tab, self.server.url)
        self.tab.wait_for(is_shown("kordevan-notice"), timeout=20)
        self.assertIn("cannot be spoken", self.tab.evaluate("document.getElementById('kordevan-notice').textContent"))
        self.assertTrue(self.tab.evaluate("document.getElementById('kordevan-failure').hidden"))
        board.click(7)
        left, top, _, _ = PANELS[7]
        self.assertEqual(board.pixel(board.shot(), left + 2, top + 2), RED)
        self.assertEqual(board.sounds(), [])
        if board_page.ARGS.screenshots:
            board.save(os.path.join(board_page.ARGS.screenshots, "recordings-cut-short.png"))
        self.tab.evaluate("document.getElementById('kordevan-notice-ok').click()")
        self.assertTrue(self.tab.evaluate("document.getElementById('kordevan-notice').hidden"))


if __name__ == "__main__":
    board_page.main()
