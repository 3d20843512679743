"""What goes wrong around the program does not bring it down: no sound card, no fonts at all, a second
copy of it running. A failure it cannot work around is shown in an error box and ends it with status 1."""

import sys
import unittest

from desktop import Program, arguments, expect_error_box, fontconfig_without_fonts

RED = (255, 0, 0)


class FaultTest(unittest.TestCase):
    def start(self, **environment):
        program = Program(ARGS.program, ARGS.probe, environment)
        self.addCleanup(program.kill)
        return program

    def test_without_an_audio_device_clicks_still_work_silently(self):
        program = self.start(SDL_AUDIODRIVER="no_such_driver")
        program.click(30, 30)
        program.wait_for_pixel(7, 7, RED)
        program.click(100, 240)
        program.wait_for_pixel(97, 227, RED)
        self.assertIsNone(program.process.poll())
        self.assertEqual(program.close(), 0)

    def test_second_copy_runs_beside_the_first(self):
        first = self.start()
        second = self.start()
        self.assertNotEqual(first.window, second.window)
        for program in (first, second):
            program.click(30, 30)
            program.wait_for_pixel(7, 7, RED)
        self.assertEqual(first.close(), 0)
        second.click(100, 240)
        second.wait_for_pixel(97, 227, RED)
        self.assertEqual(second.close(), 0)

    def test_without_any_font_an_error_box_tells_why_and_the_status_is_1(self):
        with fontconfig_without_fonts() as config:
            expect_error_box(self, ARGS.program, ARGS.probe, {"FONTCONFIG_FILE": config, "SDL_AUDIODRIVER": "dummy"},
                             "No font is installed")


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
