"""Once visited, the page opens and speaks with no network: its service worker serves all of it. The copy is
filled from what the visit downloaded, so that a first visit asks the server for each file of the site once,
whatever cache headers the server sends."""

import collections
import sys
import unittest

import board_page
from board_page import COPY_FILLED, PANELS, RED, WORKER_ACTIVE, Board, BoardTestCase, site_paths
from chromium import Chromium
from site_server import SiteServer

# Keeps the promise of the page's registration of its worker.
REGISTRATION_WATCH = """
(() => {
  const register = ServiceWorkerContainer.prototype.register;
  ServiceWorkerContainer.prototype.register = function (...args) {
    return (window.kordevanRegistration = register.apply(this, args));
  };
})();
"""


def go_offline(tab, server):
    """No network at all: the browser told so, and nothing to answer even if it asked."""
    tab.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
             uploadThroughput=-1)
    server.stop()


class OfflineTest(BoardTestCase):
    def test_reload_with_no_network_opens_and_speaks(self):
        tab, board = self.tab, self.board
        tab.wait_for(WORKER_ACTIVE)
        go_offline(tab, self.server)
        board.open()
        self.assertEqual(tab.evaluate("document.title"), "Kordevan")
        self.assertTrue(tab.evaluate("navigator.serviceWorker.controller !== null"))
        board.click(7)
        left, top, _, _ = PANELS[7]
        self.assertEqual(board.pixel(board.shot(), left + 2, top + 2), RED)
        board.wait_for_sounds(1)
        self.assert_samples_are(0, 7)


    def test_a_reload_that_bypasses_the_copy_leaves_nothing_behind(self):
        """The page reloaded past its worker (Shift+Reload) hands the program over again, for nobody."""
        tab, board = self.tab, self.board
        tab.wait_for(WORKER_ACTIVE)
        tab.wait_for(COPY_FILLED)
        tab.add_script(REGISTRATION_WATCH)
        mark = self.browser.event_count()
        tab.call("Page.reload", ignoreCache=True)
        self.browser.wait_for_event("Page.loadEventFired", tab.session, since=mark)
        board.wait_for_first_frame()
        self.assertFalse(tab.evaluate("navigator.serviceWorker.controller !== null"))
        tab.wait_for("window.kordevanRegistration !== undefined")
        tab.evaluate("kordevanRegistration.then(() => true)")  # the page has done what follows it, too
        tab.wait_for(COPY_FILLED)


class FirstVisitTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium(board_page.ARGS.chromium)
        cls.site_paths = site_paths()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def test_a_first_visit_asks_for_each_file_once_and_the_copy_works_offline(self):
        """Served as plain static servers serve a site: no Cache-Control, with or without Last-Modified."""
        for last_modified in (True, False):
            with self.subTest("Last-Modified" if last_modified else "no cache headers at all"):
                server = SiteServer(board_page.ARGS.site, cache_control=None, last_modified=last_modified)
                tab = self.browser.new_tab()
                try:
                    board = Board(tab, server.url)
                    tab.wait_for(WORKER_ACTIVE, timeout=20)
                    tab.wait_for(COPY_FILLED)
                    asked = collections.Counter(path.split("?")[0] for path in server.paths)
                    self.assertEqual({path: count for path, count in asked.items() if count > 1}, {})
                    self.assertEqual(set(asked), self.site_paths)
                    print(f"first visit with the offline copy filled, {'' if last_modified else 'no '}Last-Modified:"
                          f" {server.bytes_sent} bytes in {len(server.paths)} requests", file=sys.stderr)

                    go_offline(tab, server)
                    board.open()
                    self.assertTrue(tab.evaluate("navigator.serviceWorker.controller !== null"))
                    board.click(7)
                    board.wait_for_sounds(1)
                    self.assertEqual(board.console_errors(), [])
                finally:
                    tab.close()
                    server.stop()

    def test_a_server_that_forbids_storing_still_sends_the_program_once(self):
        """Cache-Control: no-store keeps the browser from keeping what the page loaded itself (its document,
        stylesheet and fonts); the program, which the page reads itself, is handed to the copy."""
        server = SiteServer(board_page.ARGS.site, cache_control="no-store")
        tab = self.browser.new_tab()
        try:
            Board(tab, server.url)
            tab.wait_for(WORKER_ACTIVE, timeout=20)
            tab.wait_for(COPY_FILLED)
            asked = collections.Counter(path.split("?")[0] for path in server.paths)
            self.assertEqual(asked["/kordevan.wasm"], 1)
            self.assertEqual(set(asked), self.site_paths)
            print(f"first visit with the offline copy filled, no-store: {server.bytes_sent} bytes in"
                  f" {len(server.paths)} requests", file=sys.stderr)
        finally:
            tab.close()
            server.stop()


if __name__ == "__main__":
    board_page.main()
