"""On a desktop set to a larger scale (Xft.dpi), the window and everything in it is drawn larger and
crisp; at 96 it is as designed."""

import os
import subprocess
import sys
import unittest

from desktop import Program, arguments

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, PANELS, to_device  # noqa: E402

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)
JANUARY, OCTOBER, NOVEMBER, MONDAY = 0, 9, 10, 12


def set_resolution(dpi):
    subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: %d\n" % dpi, text=True, check=True)


def caption_pixels(program, shot, left, top, width, height, scale, colour):
    return [program.pixel(x, y, shot) == colour
            for y in range(int((top + 1) * scale), int((top + height - 1) * scale))
            for x in range(int((left + 1) * scale), int((left + width - 1) * scale))]


class HighResolutionTest(unittest.TestCase):
    def run_at(self, dpi):
        set_resolution(dpi)
        program = Program(ARGS.program, ARGS.probe)
        self.addCleanup(program.kill)
        return program

    def test_window_and_board_scale_with_the_desktop(self):
        normal = self.run_at(96)
        normal_shot = normal.screenshot()
        normal_caption = sum(caption_pixels(normal, normal_shot, *PANELS[JANUARY], 1, WHITE))
        self.assertEqual((normal.width, normal.height), (BOARD_WIDTH, BOARD_HEIGHT))
        normal.close()

        large = self.run_at(192)
        self.assertEqual((large.width, large.height), (738, 532))
        shot = large.screenshot()
        pixel = lambda x, y: large.pixel(x, y, shot)
        # Monday's panel: 2 x 2 pixels for each of the design's, bevels two pixels wide.
        left, top, _, height = (2 * edge for edge in PANELS[MONDAY])
        self.assertEqual(pixel(left + 6, top + 6), WHITE)
        self.assertEqual(pixel(left - 1, top + 6), BLUE)
        self.assertEqual(pixel(left + 10, top + height - 1), SHADOW)
        self.assertEqual(pixel(left + 10, top + height - 2), SHADOW)
        left, top, _, _ = (2 * edge for edge in PANELS[JANUARY])
        self.assertEqual(pixel(left + 10, top + 1), WHITE)  # January's light top edge, two pixels
        # The numeral covers about four times the pixels ...
        large_caption = caption_pixels(large, shot, *PANELS[JANUARY], 2, WHITE)
        self.assertAlmostEqual(sum(large_caption) / normal_caption, 4, delta=0.8)
        # ... drawn at the larger size, not stretched: stretched pixels would come in uniform 2 x 2 blocks.
        left, top = 12, 12
        mixed_blocks = 0
        for y in range(top, top + 112, 2):
            for x in range(left, left + 112, 2):
                block = {pixel(x, y), pixel(x + 1, y), pixel(x, y + 1), pixel(x + 1, y + 1)}
                mixed_blocks += len(block) > 1
        self.assertGreater(mixed_blocks, 20)

    def test_pointer_finds_the_panels_at_the_larger_scale(self):
        large = self.run_at(144)
        self.assertEqual((large.width, large.height), (554, 399))
        left, top, _, _ = PANELS[OCTOBER]
        large.move(int((left + 5) * 1.5), int((top + 5) * 1.5))
        large.wait_for_pixel(int((left + 2) * 1.5), int((top + 2) * 1.5) + 1, WHITE, "October lit")

    def test_a_panel_s_outermost_device_pixels_press_that_panel(self):
        """At 1.5 every odd design edge falls in the middle of a device pixel, which the layer gives to the
        unit before the edge (edges round half up). So October's last column and last row of pixels, whose
        middles lie on its right and bottom edges, are October's; and the pixel before November's first
        column, whose middle lies on November's left edge, is the form's between the two. A press there
        shows the red caption of the panel that owns the pixel and of no other."""
        scale = 1.5
        left, top, width, height = PANELS[OCTOBER]
        last_column, last_row = to_device(left + width, scale) - 1, to_device(top + height, scale) - 1
        middle_x, middle_y = to_device(left + width // 2, scale), to_device(top + height // 2, scale)
        before_november = to_device(PANELS[NOVEMBER][0], scale) - 1
        cases = [("October's last column", (last_column, middle_y), [OCTOBER]),
                 ("October's last row", (middle_x, last_row), [OCTOBER]),
                 ("October's last pixel of both", (last_column, last_row), [OCTOBER]),
                 ("the form's pixel before November", (before_november, middle_y), []),
                 ("November's first column", (before_november + 1, middle_y), [NOVEMBER])]
        def pressed(program, shot):
            return [panel for panel, box in enumerate(PANELS) if sum(caption_pixels(program, shot, *box, scale, RED)) > 10]

        def heading(program, shot):
            return [program.pixel(x, y, shot) for y in range(to_device(140, scale), to_device(165, scale))
                    for x in range(to_device(90, scale), to_device(330, scale))]

        for where, (x, y), expected in cases:
            with self.subTest(where, x=x, y=y):
                program = self.run_at(144)
                at_rest = heading(program, program.screenshot())
                program.move(x, y)
                program.press()
                if expected:
                    program.wait_until(lambda shot: self.assertEqual(pressed(program, shot), expected),
                                       "the red caption of %s" % expected)
                    program.release()
                else:
                    # A press of a panel would have put its name in the heading, where it stays. The press
                    # has been handled once a later move onto November has lit it.
                    program.release()
                    program.move(before_november + 1, middle_y)
                    left, top, _, _ = PANELS[NOVEMBER]
                    shot = program.wait_for_pixel(to_device(left + 2, scale), to_device(top + 2, scale), WHITE,
                                                  "November lit")
                    changed = sum(now != before for now, before in zip(heading(program, shot), at_rest))
                    self.assertEqual(changed, 0, "pixels of the heading changed")
                program.close()


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
