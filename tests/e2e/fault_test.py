"""What goes wrong around the program does not bring it down: no sound card, no fonts at all, a second
copy of it running. A failure it cannot work around is shown in an error box and ends it with status 1."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from desktop import Program, arguments, run, wait_for_window

RED = (255, 0, 0)


class FaultTest(unittest.TestCase):
    def start(self, **environment):
        program = Program(ARGS.program, ARGS.probe, environment)
        self.addCleanup(program.kill)
        return program

    def test_without_an_audio_device_clicks_still_work_silently(self):
        program = self.start(SDL_AUDIODRIVER="no_such_driver")
        program.click(30, 30)
        self.assertEqual(program.pixel(7, 7), RED)
        program.click(100, 240)
        self.assertEqual(program.pixel(97, 227), RED)
        self.assertIsNone(program.process.poll())
        self.assertEqual(program.close(), 0)

    def test_second_copy_runs_beside_the_first(self):
        first = self.start()
        second = self.start()
        self.assertNotEqual(first.window, second.window)
        for program in (first, second):
            program.click(30, 30)
            self.assertEqual(program.pixel(7, 7), RED)
        self.assertEqual(first.close(), 0)
        second.click(100, 240)
        self.assertEqual(second.pixel(97, 227), RED)
        self.assertEqual(second.close(), 0)

    def test_without_any_font_an_error_box_tells_why_and_the_status_is_1(self):
        with tempfile.TemporaryDirectory() as empty:
            config = os.path.join(empty, "fonts.conf")
            with open(config, "w") as out:
                out.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' % empty)
            env = dict(os.environ, FONTCONFIG_FILE=config, SDL_AUDIODRIVER="dummy")
            process = subprocess.Popen([ARGS.program], env=env, stderr=subprocess.PIPE, text=True)
            try:
                box, _, _, _ = wait_for_window("Kordevan")
                time.sleep(0.2)
                self.assertIsNone(process.poll())  # waits for the user to read it
                run(ARGS.probe, "close", box)
                self.assertEqual(process.wait(5), 1)
                self.assertIn("No font is installed", process.stderr.read())
            finally:
                if process.poll() is None:
                    process.kill()
                process.stderr.close()


if __name__ == "__main__":
    ARGS = arguments()
    unittest.main(argv=sys.argv[:1], verbosity=2)
