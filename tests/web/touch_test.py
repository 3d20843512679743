"""A finger on the board: down presses, up on the same panel clicks, a slide off keeps the panel's capture."""

import board_page
from board_page import PANELS, RED, BoardTestCase, centre, resting_colours, wait_until


class TouchTest(BoardTestCase):
    def setUp(self):
        super().setUp()
        self.tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def test_touch_down_presses_and_lifting_clicks(self):
        board = self.board
        for panel in (16, 2):  # a day and a month
            with self.subTest(panel=panel):
                left, top, width, _ = PANELS[panel]
                spoken = len(board.sounds())
                board.touch("touchStart", centre(panel))
                shot = board.shot()
                red = board.panel_span(shot, panel, RED)
                self.assertIsNotNone(red, "the touched panel shows no name in red")
                if panel == 16:
                    self.assertGreater(red[1] - red[0], width / 3)  # "Παρασκευή", not "Π"
                self.assertNotEqual(board.pixel(shot, left + 2, top + 2), RED)  # pressed, not clicked yet
                self.assertEqual(len(board.sounds()), spoken)

                board.touch("touchEnd")
                self.assertEqual(board.pixel(board.shot(), left + 2, top + 2), RED)
                word = board.wait_for_sounds(spoken + 1)[spoken]
                self.assert_samples_are(spoken, panel)
                # A touch unlocks audio only as it lifts: in a context made as it went down, which the
                # browser does not let start, the word would never play to its end.
                seconds = word["length"] / word["sampleRate"]
                self.assertTrue(wait_until(lambda: board.sounds()[spoken]["endedAt"] is not None, seconds + 3),
                                "the word did not play")

    def test_sliding_off_keeps_the_capture_and_clicks_nothing(self):
        board = self.board
        board.touch("touchStart", centre(13))
        board.touch("touchMove", centre(14))
        shot = board.shot()
        # The panel under the finger now is not pointed at: the touched one keeps the input.
        self.assertEqual(board.pixel(shot, PANELS[14][0] + 2, PANELS[14][1] + 2), resting_colours(14)[0])
        self.assertIsNone(board.panel_span(shot, 14, RED))
        board.touch("touchEnd")
        shot = board.shot()
        for panel in (13, 14):
            self.assertNotEqual(board.pixel(shot, PANELS[panel][0] + 2, PANELS[panel][1] + 2), RED)
        self.assertEqual(board.sounds(), [])

    def test_touch_does_not_scroll_or_zoom_the_page(self):
        self.assertEqual(self.tab.evaluate("getComputedStyle(document.getElementById('board')).touchAction"), "none")
        board = self.board
        board.touch("touchStart", centre(0))
        board.touch("touchMove", (centre(0)[0], centre(0)[1] + 150))
        board.touch("touchEnd")
        self.assertEqual(self.tab.evaluate("[scrollX, scrollY, visualViewport.scale]"), [0, 0, 1])


if __name__ == "__main__":
    board_page.main()
