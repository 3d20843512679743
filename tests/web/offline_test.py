"""Once visited, the page opens and speaks with no network: its service worker serves all of it."""

import board_page
from board_page import PANELS, RED, BoardTestCase


class OfflineTest(BoardTestCase):
    def test_reload_with_no_network_opens_and_speaks(self):
        tab, board = self.tab, self.board
        tab.wait_for("navigator.serviceWorker.ready.then((registration) => registration.active.state === 'activated')")
        # No network at all: the browser told so, and nothing to answer even if it asked.
        tab.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
        self.server.stop()
        board.open()
        self.assertEqual(tab.evaluate("document.title"), "Kordevan")
        self.assertTrue(tab.evaluate("navigator.serviceWorker.controller !== null"))
        board.click(7)
        left, top, _, _ = PANELS[7]
        self.assertEqual(board.pixel(board.shot(), left + 2, top + 2), RED)
        board.wait_for_sounds(1)
        self.assert_samples_are(0, 7)


if __name__ == "__main__":
    board_page.main()
