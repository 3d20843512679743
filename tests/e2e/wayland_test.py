"""The program as a native Wayland client of weston at an output scale of 1 or 2: its window with libdecor's
title bar from the first frame, the board drawn at the output's scale (bevels on device pixels, captions at
their scaled pixel heights, not stretched), no GPU driver in the process, pointing with the hand cursor,
pressing and clicking with the word played, a press that another window cuts short, covered and uncovered
by another client, closed from the title bar's close box, and the compositor gone while it runs."""

import argparse
import contextlib
import os
import re
import signal
import subprocess
import sys
import time
import unittest

from desktop import Screenshot, assert_played_once, plays, recording_samples, wait_until
from wayland import WaylandProgram, blue_box, weston

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from board_geometry import BOARD_HEIGHT, BOARD_WIDTH, PANELS, centre  # noqa: E402

BLUE, WHITE, RED, SHADOW = (0, 0, 255), (255, 255, 255), (255, 0, 0), (128, 128, 128)
JANUARY, OCTOBER, MONDAY, FRIDAY = 0, 9, 12, 16
# What a GPU driver brings into a process: the GL, EGL and Vulkan loaders, Mesa's drivers and their LLVM.
GPU_LIBRARY = re.compile(r"/lib(GL|EGL|GLX|GLdispatch|vulkan|gallium)[^/]*$|/libLLVM[^/]*$|/dri/[^/]*$")


def cursor_buffer(protocol):
    """The picture of the cursor the program set last: the buffer last attached to the surface it gave
    wl_pointer.set_cursor (None where it hid the cursor)."""
    surfaces = re.findall(r"-> wl_pointer@\d+\.set_cursor\(\d+, (wl_surface@\d+|nil), ", protocol)
    if not surfaces or surfaces[-1] == "nil":
        return None
    return re.findall(re.escape(surfaces[-1]) + r"\.attach\((wl_buffer@\d+)", protocol)[-1]


def bar_is_there(shot, left, top, right, scale):
    """libdecor's bar over the board: dark, with the title's letters in its middle, white while the window
    has the focus and grey while it has not."""
    bar = [shot.at(x, top - 12 * scale) for x in range(left, right)]
    return sum(max(p) < 80 for p in bar) > len(bar) // 2 and any(min(p) > 60 for p in bar[len(bar) // 3:2 * len(bar) // 3])


def caption_rows(program, shot, panel, colour):
    """The rows of a panel's inside, in device pixels, that hold any pixel of the caption's colour."""
    s = program.scale
    left, top, width, height = PANELS[panel]
    return [y for y in range((top + 1) * s, (top + height - 1) * s)
            if any(program.pixel(x, y, shot) == colour for x in range((left + 1) * s, (left + width - 1) * s))]


class WaylandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = weston(ARGS.scale)
        cls.environment = cls.server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)

    def setUp(self):
        s = ARGS.scale
        self.program = WaylandProgram(ARGS.program, self.environment, s, (BOARD_WIDTH * s, BOARD_HEIGHT * s))
        self.addCleanup(self.program.kill)

    def at(self, panel, dx, dy):
        """A device point `dx`, `dy` design units inside a panel's top left corner."""
        left, top, _, _ = PANELS[panel]
        return (left + dx) * ARGS.scale, (top + dy) * ARGS.scale

    def middle(self, panel):
        return tuple(v * ARGS.scale for v in centre(panel))

    def assertPlayedOnce(self, name):
        assert_played_once(self, self.program.wait_for_whole(name), name)

    def test_a_wayland_window_with_its_title_and_a_title_bar(self):
        program, s = self.program, ARGS.scale
        protocol = program.protocol()
        self.assertIn('xdg_toplevel@', protocol)  # a Wayland client of its own, not through XWayland
        self.assertRegex(protocol, r'xdg_toplevel@\d+\.set_title\("Kordevan"\)')
        self.assertNotIn('set_title("Form1")', protocol)
        self.assertTrue(bar_is_there(program.screenshot(), program.left, program.top, program.right, s))

    def test_the_title_bar_comes_with_the_first_frame(self):
        self.program.kill()
        s = ARGS.scale
        environment = dict(self.environment, SDL_AUDIODRIVER="dummy")
        started = subprocess.Popen([ARGS.program], env=environment, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 15
            while True:
                self.assertLess(time.monotonic(), deadline, "the board never appeared")
                shot = Screenshot()
                box = blue_box(shot)
                if box and (box[2] - box[0], box[3] - box[1]) == (BOARD_WIDTH * s, BOARD_HEIGHT * s):
                    break
            self.assertTrue(bar_is_there(shot, box[0], box[1], box[2], s), "the first frame came without its title bar")
        finally:
            started.kill()
            started.wait()

    def test_no_gpu_driver_in_the_process(self):
        program = self.program
        program.move(*self.middle(OCTOBER))
        program.press()
        program.release()
        with open("/proc/%d/maps" % program.process.pid) as maps:
            loaded = {line.split()[-1] for line in maps if "/" in line}
        self.assertTrue(any("libwayland-client" in path for path in loaded), "not a Wayland client of its own")
        self.assertEqual(sorted(path for path in loaded if GPU_LIBRARY.search(path)), [])

    def test_the_hand_over_a_panel_from_the_cursor_theme(self):
        program = self.program
        program.move(2 * ARGS.scale, 2 * ARGS.scale)  # the bare form
        arrow = self.cursor_after(None)
        program.move(*self.middle(MONDAY))
        hand = self.cursor_after(arrow)
        self.assertIsNotNone(hand)
        program.move(2 * ARGS.scale, 2 * ARGS.scale)
        self.assertEqual(self.cursor_after(hand), arrow)

    def cursor_after(self, before, timeout=10):
        """The cursor's picture once the program has set one other than `before`."""
        def another():
            cursor = cursor_buffer(self.program.protocol())
            self.assertNotEqual(cursor, before, "the program set no other cursor")
            return cursor
        return wait_until(another, "another cursor", timeout)

    def test_the_board_at_the_outputs_scale(self):
        program, s = self.program, ARGS.scale
        shot = program.screenshot()
        pixel = lambda x, y: program.pixel(x, y, shot)
        # Monday's panel: its white inside, the blue form beside it, its shadow s pixels deep.
        left, top, width, height = (s * edge for edge in PANELS[MONDAY])
        self.assertEqual(pixel(left + 3 * s, top + 3 * s), WHITE)
        self.assertEqual(pixel(left - 1, top + 3 * s), BLUE)
        for row in range(1, s + 1):
            self.assertEqual(pixel(left + 5 * s, top + height - row), SHADOW)
        self.assertNotEqual(pixel(left + 5 * s, top + height - s - 1), SHADOW)
        # January's light top edge, s pixels high, on the blue.
        left, top, _, _ = (s * edge for edge in PANELS[JANUARY])
        for row in range(s):
            self.assertEqual(pixel(left + 5 * s, top + row), WHITE)
        self.assertEqual(pixel(left + 5 * s, top + s), BLUE)
        # The numeral I of 26 points: 35 pixels high at 1, 70 at 2, so its letter stands about 25 s rows.
        rows = caption_rows(program, shot, JANUARY, WHITE)
        self.assertAlmostEqual(rows[-1] - rows[0] + 1, 25 * s, delta=1 + s)
        # Drawn at that size, not stretched: stretched pixels would come in uniform s x s blocks.
        if s > 1:
            mixed = 0
            for y in range(12, 124, s):
                for x in range(12, 124, s):
                    mixed += len({pixel(x + i, y + j) for i in range(s) for j in range(s)}) > 1
            self.assertGreater(mixed, 20)

    def test_hover_press_and_click_a_month(self):
        program, s = self.program, ARGS.scale
        program.move(*self.middle(OCTOBER))
        program.wait_for_pixel(*self.at(OCTOBER, 2, 2), WHITE, "October lit")
        program.press()

        def pressed(shot):
            self.assertTrue(caption_rows(program, shot, OCTOBER, RED), "no red")  # the numeral turns red
            heading = [x for y in range(140 * s, 165 * s, s) for x in range(90 * s, 330 * s)
                       if program.pixel(x, y, shot) == WHITE]
            self.assertGreaterEqual(min(heading, default=0), 130 * s)  # the month's name starts at 130
        program.wait_until(pressed, "October pressed, its name in the heading")
        program.release()
        program.wait_for_pixel(*self.at(OCTOBER, 2, 2), RED, "October clicked")
        self.assertPlayedOnce("NUM_10")

    def test_press_a_day_shows_its_full_name(self):
        program, s = self.program, ARGS.scale
        program.move(*self.middle(FRIDAY))
        program.press()
        left, top, width, height = PANELS[FRIDAY]

        def full_name(shot):
            red = [x for y in range((top + 1) * s, (top + height - 1) * s)
                   for x in range((left + 1) * s, (left + width - 1) * s) if program.pixel(x, y, shot) == RED]
            self.assertGreater(max(red, default=0) - min(red, default=0), width * s // 2)  # "Παρασκευή", not "Π"
        program.wait_until(full_name, "Friday's full name in red")
        program.release()
        program.wait_for_pixel(*self.at(FRIDAY, 2, 2), RED, "Friday clicked")
        self.assertPlayedOnce("NUM_17")

    @contextlib.contextmanager
    def covered(self):
        """Another client over the whole board, once it shows, until the block ends."""
        cover = subprocess.Popen(["weston-simple-egl", "-f", "-o"], env=self.environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: self.assertNotEqual(self.program.pixel(2, 2), BLUE, "the board still shows"),
                       "the other client covering the board", 10)
            yield
        finally:
            cover.terminate()
            cover.wait(5)

    def test_covered_and_uncovered_the_whole_board_comes_back(self):
        program = self.program
        program.move(*self.middle(OCTOBER))
        program.press()
        program.release()
        program.wait_for_pixel(*self.at(OCTOBER, 2, 2), RED, "October clicked")
        program.move_to_screen(5, program.bottom + 40)  # off the board, which keeps what the click showed
        before = program.still_screenshot()
        with self.covered():
            pass
        after = program.still_screenshot()
        width, height = program.right - program.left, program.bottom - program.top
        changed = [(x, y) for y in range(height) for x in range(width)
                   if program.pixel(x, y, before) != program.pixel(x, y, after)]
        self.assertEqual(changed[:5], [])

    def test_a_press_that_another_window_cuts_short_is_no_click(self):
        program = self.program
        program.move(*self.middle(OCTOBER))
        program.press()
        # A window opens over the board while the button is held: the board loses the pointer and the focus,
        # and the release goes to the other window.
        with self.covered():
            program.release()
        program.wait_for_board((BOARD_WIDTH * ARGS.scale, BOARD_HEIGHT * ARGS.scale))
        # A click after it is heard; October's word, had the press become a click, would have started first.
        program.move(*self.middle(JANUARY))
        program.press()
        program.release()
        january = recording_samples("NUM_1")
        played = lambda: program.sound() if os.path.exists(program.sound_file) else b""  # noqa: E731
        wait_until(lambda: self.assertGreaterEqual(played().count(january), 1, "not played"), "January's word", 10)
        self.assertEqual(plays(played(), recording_samples("NUM_10")), 0)

    def test_a_failure_says_what_failed_and_why(self):
        # Wayland asked for, and its compositor not there; with no X display, nor zenity or kdialog, no box
        # can be shown, so the program ends at once.
        self.program.kill()
        environment = dict(self.environment, SDL_VIDEODRIVER="wayland", WAYLAND_DISPLAY="kordevan-no-such-compositor",
                           SDL_AUDIODRIVER="dummy")
        failed = subprocess.run([ARGS.program], env=environment, capture_output=True, text=True, timeout=20)
        self.assertEqual(failed.returncode, 1)
        # Before the application has its title, the program's name heads the message.
        message = [line for line in failed.stderr.splitlines() if line.startswith("kordevan: ")]
        self.assertEqual(len(message), 1, failed.stderr)
        what, _, why = message[0].removeprefix("kordevan: ").partition(" (")
        self.assertEqual(what, 'Cannot open the display "kordevan-no-such-compositor"', message)
        self.assertTrue(why.partition(")")[0].strip(), message)

    def test_the_close_box_ends_it_with_status_0(self):
        program = self.program
        program.move_to_screen(*program.close_box())
        program.press()
        program.release()
        self.assertEqual(program.process.wait(20), 0)


class EndedBySignalTest(unittest.TestCase):
    def test_sigterm_and_sigint_end_it_as_a_close_does(self):
        s = ARGS.scale
        with weston(s) as environment:
            for number in (signal.SIGTERM, signal.SIGINT):
                with self.subTest(signal=number.name):
                    program = WaylandProgram(ARGS.program, environment, s, (BOARD_WIDTH * s, BOARD_HEIGHT * s))
                    self.addCleanup(program.kill)
                    program.process.send_signal(number)
                    self.assertEqual(program.process.wait(5), 0)
                    program.kill()


def compositor_pid(environment):
    """The weston whose socket the environment names."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as variables:
                names = variables.read().split(b"\0")
            with open("/proc/%s/comm" % pid) as command:
                name = command.read().strip()
        except OSError:
            continue
        if name == "weston" and b"XDG_RUNTIME_DIR=" + environment["XDG_RUNTIME_DIR"].encode() in names:
            return int(pid)
    raise AssertionError("no weston found")


class CompositorGoneTest(unittest.TestCase):
    def test_the_compositor_gone_ends_it_with_status_1_and_says_so(self):
        s = ARGS.scale
        with weston(s) as environment:
            program = WaylandProgram(ARGS.program, environment, s, (BOARD_WIDTH * s, BOARD_HEIGHT * s))
            self.addCleanup(program.kill)
            os.kill(compositor_pid(environment), signal.SIGKILL)
            self.assertEqual(program.process.wait(1), 1)
        message = [line for line in program.protocol().splitlines() if line.startswith("Kordevan: ")]
        self.assertEqual(message, ['Kordevan: Lost the Wayland display "kordevan-test": the compositor closed the '
                                   'connection.'])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--scale", type=int, required=True)
    ARGS = parser.parse_args()
    unittest.main(argv=sys.argv[:1], verbosity=2)
