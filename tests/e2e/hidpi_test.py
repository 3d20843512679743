"""On a desktop set to a larger scale (Xft.dpi), the window and everything in it is drawn larger and
crisp; at 96 it is as designed."""

import subprocess
import sys
import unittest

from desktop import Program, arguments

BLUE, WHITE, SHADOW = (0, 0, 255), (255, 255, 255), (128, 128, 128)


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
        normal_caption = sum(caption_pixels(normal, normal_shot, 5, 5, 58, 58, 1, WHITE))
        self.assertEqual((normal.width, normal.height), (369, 266))
        normal.close()

        large = self.run_at(192)
        self.assertEqual((large.width, large.height), (738, 532))
        shot = large.screenshot()
        pixel = lambda x, y: large.pixel(x, y, shot)
        # Day panel 12 at (45, 180) in the design: 2 x 2 pixels for each, bevels two pixels wide.
        self.assertEqual(pixel(90 + 6, 360 + 6), WHITE)
        self.assertEqual(pixel(90 - 1, 360 + 6), BLUE)
        self.assertEqual(pixel(90 + 10, 360 + 58 - 1), SHADOW)
        self.assertEqual(pixel(90 + 10, 360 + 58 - 2), SHADOW)
        self.assertEqual(pixel(10 + 10, 10 + 1), WHITE)  # month panel 0's light top edge, two pixels
        # The numeral covers about four times the pixels ...
        large_caption = caption_pixels(large, shot, 5, 5, 58, 58, 2, WHITE)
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
        large.move(int(190 * 1.5), int(70 * 1.5))  # inside October (185, 65)
        self.assertEqual(large.pixel(int(187 * 1.5), int(67 * 1.5) + 1), WHITE)  # lit


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
