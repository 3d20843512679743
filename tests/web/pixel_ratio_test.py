"""The page on a screen of two device pixels per CSS pixel: the board drawn at that resolution, not
stretched: sharp edges at device pixels and text of twice the size."""

import board_page
from board_page import BLUE, BOARD_HEIGHT, BOARD_WIDTH, HEADING_BAND, PANELS, SHADOW, WHITE, BoardTestCase, centre

EDGE_COLOURS = {BLUE, WHITE, SHADOW}


class PixelRatioTest(BoardTestCase):
    scale = 2

    def test_backing_store_is_twice_the_board(self):
        board = self.board
        self.assertEqual(self.tab.evaluate("devicePixelRatio"), 2)
        self.assertEqual((board.width, board.height), (BOARD_WIDTH, BOARD_HEIGHT))
        self.assertEqual(self.tab.evaluate("(({width, height}) => [width, height])(document.getElementById('board'))"), [2 * BOARD_WIDTH, 2 * BOARD_HEIGHT])

    def test_panel_edges_are_sharp_at_device_pixels(self):
        """Across a day panel's left and right edges, every device pixel is the form's, the bevel's or the
        panel's own colour, none a blend of two, and each bevel line is two device pixels wide."""
        board = self.board
        shot = board.shot()
        self.save_screenshot("web-dpr2.png")
        for panel in (0, 12, 18):
            with self.subTest(panel=panel):
                left, top, width, height = PANELS[panel]
                y = 2 * top + 5  # above any caption
                row = [shot.pixel(x, y) for x in range(2 * left - 4, 2 * (left + width) + 4)]
                self.assertTrue(set(row) <= EDGE_COLOURS, f"blended colours at an edge: {set(row) - EDGE_COLOURS}")
                self.assertEqual(row[2:8], [BLUE, BLUE, WHITE, WHITE] + [row[8]] * 2)
                self.assertEqual(row[-6:-2], [SHADOW, SHADOW, BLUE, BLUE])

    def test_text_is_drawn_at_twice_the_size(self):
        """The heading and a pressed day's name, compared with the same at one device pixel per pixel: twice
        as wide in device pixels."""
        wide = self.text_extents(self.board)
        self.tab.close()
        self.tab = self.browser.new_tab(scale=1)
        self.board = board_page.Board(self.tab, self.server.url)
        narrow = self.text_extents(self.board)
        for name in narrow:
            with self.subTest(text=name):
                device_width = 2 * (wide[name][1] - wide[name][0])  # span() gives design pixels
                self.assertAlmostEqual(device_width / (narrow[name][1] - narrow[name][0]), 2, delta=0.1)

    @staticmethod
    def text_extents(board):
        extents = {"heading": board.span(board.shot(), HEADING_BAND, WHITE)}
        board.move(*centre(16))
        board.press(*centre(16))
        extents["Friday"] = board.panel_span(board.shot(), 16, board_page.RED)
        board.release(*centre(16))
        return extents


if __name__ == "__main__":
    board_page.main()
