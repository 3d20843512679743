"""The page on a screen that changes while it runs: the pixel ratio (browser zoom, a move to another screen)
and the window's size. The board is fitted and painted anew once, sharp at device pixels, with its text at
the new size, and keeps what it showed: a panel held stays held, a lit panel stays lit; then it rests."""

import time

import board_page
from board_page import (BLUE, BOARD_HEIGHT, BOARD_WIDTH, HEADING_BAND, PANELS, RED, SHADOW, WHITE, BoardTestCase,
                        centre, hovered_colours, resting_colours, wait_until)

EDGE_COLOURS = {BLUE, WHITE, SHADOW}


class PixelRatioTest(BoardTestCase):
    def change_screen(self, width, height, ratio):
        """The tab's screen becomes width x height CSS pixels at `ratio`; how many times the page paints meanwhile."""
        before = self.tab.evaluate("kordevanTest.activity()")
        self.tab.set_viewport(width, height, ratio)
        self.tab.wait_for(f"devicePixelRatio === {ratio} && document.documentElement.clientWidth === {width}")
        # Headless chromium evaluates the page's media queries (and so sees a new pixel ratio) only as it
        # renders a frame for the screen, which a screenshot asks for.
        self.tab.screenshot((0, 0, 1, 1))
        self.board.settle()
        self.board.measure()
        after = self.tab.evaluate("kordevanTest.activity()")
        self.assertEqual(after["pendingFrames"], 0)
        return after["paints"] - before["paints"]

    def assert_sharp(self, shot):
        """Across day and month panels' left and right edges, every device pixel is the form's, the bevel's or
        the panel's own colour, none a blend of two, and each bevel line fills its design pixel's device
        pixels."""
        board = self.board
        for panel in (0, 12, 18):
            left, top, width, height = PANELS[panel]
            edge = [board.device(x) for x in (left - 1, left, left + 1, left + width - 1, left + width)]
            y = board.device(top + 2)  # above any caption
            row = [shot.pixel(x, y) for x in range(edge[0], edge[4] + 1)]
            self.assertLessEqual(set(row), EDGE_COLOURS | {RED}, f"blended colours across panel {panel}")
            at = lambda x: x - edge[0]  # noqa: E731
            self.assertEqual(set(row[at(edge[0]):at(edge[1])]), {BLUE}, f"the form left of panel {panel}")
            self.assertEqual(set(row[at(edge[1]):at(edge[2])]), {WHITE}, f"panel {panel}'s light edge")
            self.assertEqual(set(row[at(edge[3]):at(edge[4])]), {SHADOW}, f"panel {panel}'s dark edge")
            self.assertEqual(row[at(edge[4])], BLUE, f"the form right of panel {panel}")

    def test_ratio_and_window_changes_keep_the_board_sharp_and_its_state(self):
        board = self.board
        held, lit = 16, 3
        board.move(*centre(held))
        board.press(*centre(held))
        # (width, height, ratio): a move to a screen of twice the ratio, a larger window, a fractional ratio.
        for screen in ((500, 400, 2), (800, 600, 2), (800, 600, 1.5)):
            with self.subTest(screen=screen):
                self.assertEqual(self.change_screen(*screen), 1, "painted other than once")
                self.assertEqual(self.tab.evaluate("(({width, height}) => [width, height])"
                                                   "(document.getElementById('board'))"),
                                 [board.device(BOARD_WIDTH), board.device(BOARD_HEIGHT)])
                shot = board.shot()
                if screen == (500, 400, 2):
                    self.save_screenshot("web-ratio-1-to-2.png")
                self.assert_sharp(shot)
                self.assertEqual(board.pixel(shot, PANELS[held][0] + 2, PANELS[held][1] + 2), hovered_colours(held)[0])
                self.assertIsNotNone(board.panel_span(shot, held, RED), "the held panel no longer shows its name")
        board.release(*centre(held))
        self.assertEqual(len(board.wait_for_sounds(1)), 1)  # the press survived the changes: a click

        board.move(*centre(lit))
        self.assertIsNone(board.sounds()[0]["endedAt"], "the word ended before the screen changed")
        self.assertEqual(self.change_screen(640, 480, 1), 1)
        shot = board.shot()
        self.assertEqual(board.pixel(shot, PANELS[lit][0] + 2, PANELS[lit][1] + 2), hovered_colours(lit)[0])
        self.assertEqual(board.pixel(shot, PANELS[0][0] + 2, PANELS[0][1] + 2), resting_colours(0)[0])
        # The word spoken as the screen changed plays on to its end.
        word = board.sounds()[0]
        seconds = word["length"] / word["sampleRate"]
        self.assertTrue(wait_until(lambda: board.sounds()[0]["endedAt"] is not None, seconds + 3),
                        "the word did not play to its end")
        self.assertIsNone(board.sounds()[0]["stoppedAt"], "the word was cut off")
        self.assert_samples_are(0, held)

    def test_a_change_that_leaves_the_board_as_it_was_paints_nothing(self):
        """On a large screen the board is at its largest: a larger window only centres it anew."""
        board = self.board
        self.change_screen(1400, 1000, 1)
        self.assertAlmostEqual(board.fit, board_page.LARGEST_SCALE)
        self.assertEqual(self.change_screen(1500, 1000, 1), 0)
        self.assertAlmostEqual(board.left, (1500 - board.width) / 2, delta=1)
        board.shot()  # where the board is now: its corner is found on the screen
        # And then the page rests: no frame, no timer.
        before = self.tab.evaluate("kordevanTest.activity()")
        time.sleep(1)
        self.assertEqual(self.tab.evaluate("kordevanTest.activity()"), before)
        self.assertEqual((before["pendingFrames"], before["pendingTimers"]), (0, 0))

    def test_text_is_drawn_at_the_device_scale(self):
        """The heading and a pressed day's name, at a pixel ratio of 2 and of 1 in the same window: twice as
        wide in device pixels."""
        board = self.board
        narrow = self.text_extents()
        self.change_screen(500, 400, 2)
        wide = self.text_extents()
        for name in narrow:
            with self.subTest(text=name):
                self.assertAlmostEqual(wide[name] / narrow[name], 2, delta=0.1)
        self.assertEqual(board.ratio, 2)

    def text_extents(self):
        """The widths of the heading's and a pressed day's name in device pixels."""
        board = self.board
        extents = {"heading": board.span(board.shot(), HEADING_BAND, WHITE)}
        board.move(*centre(16))
        board.press(*centre(16))
        extents["Friday"] = board.panel_span(board.shot(), 16, RED)
        board.release(*centre(16))
        board.move(-20, -20)
        return {name: (right - left) * board.scale for name, (left, right) in extents.items()}


if __name__ == "__main__":
    board_page.main()
