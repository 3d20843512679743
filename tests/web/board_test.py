"""The board in the page: at rest, and pointed at, pressed and clicked with the mouse, panel by panel."""

import board_page
from board_page import (BLUE, BOARD_HEIGHT, BOARD_WIDTH, HEADING_BAND, PANELS, RED, WHITE, BoardTestCase,
                        centre, hovered_colours, is_day, resting_colours)


class RestingBoardTest(BoardTestCase):
    def test_every_panel_at_rest(self):
        board = self.board
        self.assertEqual(self.tab.evaluate("(({width, height}) => [width, height])(document.getElementById('board'))"),
                         [board.device(BOARD_WIDTH), board.device(BOARD_HEIGHT)])
        self.assertEqual(self.tab.evaluate("document.title"), "Kordevan")
        shot = board.shot()
        self.save_screenshot("web-rest.png")
        self.assert_panels_at_rest(board, shot)
        heading = board.span(shot, HEADING_BAND, WHITE)
        self.assertIsNotNone(heading)
        self.assertLess(heading[0], 130)  # the days' heading, from 100


class PointerTest(BoardTestCase):
    def test_hover_press_and_click_every_panel(self):
        """One pass over the board: each panel lights under the pointer while the rest go back to rest, shows
        its name in red when pressed (a day its full name; the heading names the month or the days), turns red
        when clicked and starts its own recording."""
        for panel in range(len(PANELS)):
            with self.subTest(panel=panel):
                try:
                    self.check_hover_press_and_click(panel)
                finally:
                    self.board.let_go()

    def check_hover_press_and_click(self, panel):
        board = self.board
        left, top, width, height = PANELS[panel]
        x, y = centre(panel)
        background, caption = hovered_colours(panel)

        board.move(x, y)
        shot = board.shot()
        self.assertEqual(board.pixel(shot, left + 2, top + 2), background)
        self.assertGreater(board.inside(shot, panel).count(caption), 10)
        for other in range(len(PANELS)):
            if other != panel:
                other_left, other_top, _, _ = PANELS[other]
                self.assertEqual(board.pixel(shot, other_left + 2, other_top + 2), resting_colours(other)[0],
                                 f"panel {other} while {panel} is pointed at")

        board.press(x, y)
        shot = board.shot()
        if panel == 16:
            self.save_screenshot("web-day-press.png")
        self.assertEqual(board.pixel(shot, left + 2, top + 2), background)
        self.assertGreater(board.inside(shot, panel).count(RED), 10)
        red = board.panel_span(shot, panel, RED)
        if is_day(panel):  # the day's name, wider than its initial ("Τρίτη", not "T")
            self.assertGreater(red[1] - red[0], width / 3)
        heading = board.span(shot, HEADING_BAND, WHITE)
        self.assertIsNotNone(heading)
        if is_day(panel):
            self.assertLess(heading[0], 130)
        else:
            self.assertGreaterEqual(heading[0], 130)  # a month's name starts at 130

        sounds_before = len(board.sounds())
        board.release(x, y)
        shot = board.shot()
        if panel == 9:
            self.save_screenshot("web-month-click.png")
        self.assertEqual(board.pixel(shot, left + 2, top + 2), RED)
        self.assertEqual(len(board.wait_for_sounds(sounds_before + 1)), sounds_before + 1)
        self.assert_samples_are(sounds_before, panel)

    def test_release_away_from_the_pressed_panel_clicks_nothing(self):
        """On another panel or off the board altogether: the pressed panel kept the pointer, so neither panel
        is clicked, nothing sounds, and the next click works as ever."""
        board = self.board
        for release_at in (centre(4), (BOARD_WIDTH + 40, BOARD_HEIGHT // 2)):
            with self.subTest(release_at=release_at):
                board.move(*centre(3))
                board.press(*centre(3))
                board.move(*release_at, held=True)
                board.release(*release_at)
                shot = board.shot()
                self.assertNotEqual(board.pixel(shot, 187, 7), RED)
                self.assertNotEqual(board.pixel(shot, 247, 7), RED)
                self.assertEqual(board.pixel(shot, 247, 7), BLUE)  # the other panel did not light: captured
        self.assertEqual(board.sounds(), [])
        board.click(5)
        self.assertEqual(board.pixel(board.shot(), 307, 7), RED)
        self.assertEqual(len(board.wait_for_sounds(1)), 1)


if __name__ == "__main__":
    board_page.main()
