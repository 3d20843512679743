"""The board on the screens learners have, from a 320-pixel phone to a desktop window: fitted whole inside the
viewport at the largest scale that fits (at most three times its design), painted sharp at that scale times
the screen's pixel ratio, and touched panel by panel, up to each panel's outermost pixel."""

import board_page
from board_page import BLUE, BOARD_HEIGHT, BOARD_WIDTH, FIRST_DAY, PANELS, RED, SHADOW, WHITE, BoardTestCase

# (CSS width, height, pixel ratio, a phone's or a tablet's screen, the scale the board is drawn at, the
# screenshot kept for a person to look at).
SCREENS = [
    (320, 568, 2, True, 0.824, None),
    (360, 640, 3, True, 0.932, "web-360x640.png"),
    (412, 915, 2.625, True, 1.073, None),
    (568, 320, 2, True, 1.143, None),
    (640, 360, 3, True, 1.293, None),
    (915, 412, 2.625, True, 1.489, "web-915x412.png"),
    (768, 1024, 2, True, 2.038, "web-768x1024.png"),
    (1366, 768, 1, False, 2.827, None),
    (1920, 1080, 1.25, False, 3, "web-1920x1080.png"),
]
# A design row across the months and one across the days, above their captions: the form's blue, the
# panels' colours and their bevels, nothing blended between them.
SHARP_ROWS = (7, 181)


class ScreensTest(BoardTestCase):
    def setUp(self):
        """Each screen opens its own tab, and checks and closes it."""

    def tearDown(self):
        """Nothing left open: each screen's tab was closed by the test."""

    def test_the_board_fits_each_screen_sharp_and_touched_at_its_edges(self):
        for number, screen in enumerate(SCREENS):
            width, height, ratio = screen[:3]
            with self.subTest(screen=f"{width}x{height}@{ratio}"):
                self.tab = self.browser.new_tab(width, height, ratio, mobile=screen[3])
                try:
                    self.tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
                    self.board = board_page.Board(self.tab, self.server.url)
                    self.check_screen(number, *screen)
                    self.assertEqual(self.board.console_errors(), [])
                finally:
                    self.tab.close()

    def check_screen(self, number, width, height, ratio, mobile, scale, screenshot):
        board = self.board
        self.assertAlmostEqual(board.fit, scale, delta=0.0005)
        # The backing store is the board at the scale times the ratio, and the box shows it pixel for pixel.
        store = self.tab.evaluate("(({width, height}) => [width, height])(document.getElementById('board'))")
        self.assertEqual(store, [board.device(BOARD_WIDTH), board.device(BOARD_HEIGHT)])
        self.assertAlmostEqual(board.width * ratio, store[0], delta=0.02)
        self.assertAlmostEqual(board.height * ratio, store[1], delta=0.02)
        # Wholly inside the viewport and its margin (less the half device pixel that the backing store's
        # rounding may add on each side), centred, on a whole device pixel.
        slack = 1 / ratio
        self.assertGreaterEqual(min(board.left, board.top), board_page.MARGIN - slack)
        self.assertLessEqual(board.left + board.width, width - board_page.MARGIN + slack)
        self.assertLessEqual(board.top + board.height, height - board_page.MARGIN + slack)
        self.assertAlmostEqual(board.left, (width - board.width) / 2, delta=slack)
        self.assertAlmostEqual(board.top, (height - board.height) / 2, delta=slack)
        self.assertAlmostEqual(board.left * ratio, round(board.left * ratio), delta=0.01)
        self.assertAlmostEqual(board.top * ratio, round(board.top * ratio), delta=0.01)

        shot = board.shot()
        if screenshot:
            self.save_screenshot(screenshot)
        self.assert_panels_at_rest(board, shot)
        for y in SHARP_ROWS:
            row = set(shot.pixels(0, board.device(y), shot.width, board.device(y) + 1))
            self.assertLessEqual(row, {BLUE, WHITE, SHADOW}, f"blended colours across design row {y}")

        for panel in (FIRST_DAY + number % 7, number % 12):
            with self.subTest(panel=panel):
                self.check_touch_at_the_edges(panel)

    def check_touch_at_the_edges(self, panel):
        """A tap on the device pixel just outside the panel (the gap or the form's margin) does nothing; a
        touch down on its outermost left pixel presses it, and the lift on its outermost right pixel clicks it
        and speaks its word."""
        board = self.board
        left, top, width, height = PANELS[panel]
        y = top + height // 2
        first, last = board.device(left), board.device(left + width) - 1
        spoken = len(board.sounds())
        for outside in (first - 1, last + 1):
            self.touch_pixel("touchStart", outside, y)
            self.assertNotIn(RED, self.panel_colours(panel), f"pixel {outside} pressed the panel")
            self.touch_pixel("touchEnd")
        self.assertEqual(len(board.sounds()), spoken)
        self.touch_pixel("touchStart", first, y)
        self.assertIn(RED, self.panel_colours(panel), "its outermost left pixel did not press it")  # its name
        self.touch_pixel("touchMove", last, y)
        self.touch_pixel("touchEnd")
        self.assertEqual(len(board.wait_for_sounds(spoken + 1)), spoken + 1)
        self.assert_samples_are(spoken, panel)

    def panel_colours(self, panel):
        """The colours the screen shows of a panel: a screenshot of it alone, fewer pixels than the board's."""
        board = self.board
        left, top, width, height = PANELS[panel]
        x, y = board.left + board.device(left) / board.ratio, board.top + board.device(top) / board.ratio
        shot = self.tab.screenshot((x, y, (board.device(left + width) - board.device(left)) / board.ratio,
                                    (board.device(top + height) - board.device(top)) / board.ratio))
        return set(shot.pixels(0, 0, shot.width, shot.height))

    def touch_pixel(self, kind, device_x=None, design_y=None):
        """A finger on the middle of the board's device pixel column `device_x`, at design row `design_y`."""
        board = self.board
        points = [] if device_x is None else [(board.left + (device_x + 0.5) / board.ratio, board.at(0, design_y)[1])]
        self.tab.touch(kind, points)
        board.settle()


if __name__ == "__main__":
    board_page.main()
