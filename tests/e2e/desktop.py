"""Drives the built program in a virtual X server as a person would: starts it, finds its window,
moves and clicks the pointer with xdotool and reads the screen back."""

import argparse
import contextlib
import os
import subprocess
import tempfile
import time


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    return parser.parse_args()


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


RECORDINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "recordings")


def recording_samples(name):
    """The sample bytes of a committed recording ("NUM_10"): what the program must hand to the device."""
    with open(os.path.join(RECORDINGS, name + ".wav"), "rb") as wav:
        data = wav.read()
    start = data.index(b"data") + 8
    size = int.from_bytes(data[start - 4:start], "little")
    return data[start:start + size]


SAMPLE_BYTES = 2  # the recordings' signed 16-bit mono, at 22050 Hz
# How much of a recording's first sound marks a start: 10 ms. After the recordings' 40 ms of leading silence
# that is well within the 60 ms between the clicks of the tests' double click, so that a play the second
# click cut off still shows its start.
OPENING_BYTES = 22050 * 10 // 1000 * SAMPLE_BYTES


def opening(recording):
    """What marks a start of `recording` (its sample bytes) in what the device played: its first sound."""
    silence = bytes(SAMPLE_BYTES)
    first_sound = next(at for at in range(0, len(recording), SAMPLE_BYTES)
                       if recording[at:at + SAMPLE_BYTES] != silence)
    return recording[first_sound:first_sound + OPENING_BYTES]


def plays(capture, recording):
    """How many times `recording` (its sample bytes) starts in what the device played: a play that a later
    one cut off counts as well as a whole one."""
    return capture.count(opening(recording))


def words_started(sound):
    """The recordings (their names) that start somewhere in what the device played."""
    return [name for name in ("NUM_%d" % number for number in range(1, 20)) if plays(sound, recording_samples(name))]


def assert_silent(test, sound):
    """Nothing but silence was played; else says how much, and which words started in it."""
    sounding = len(sound.strip(bytes(1)))
    test.assertEqual(sounding, 0, "bytes of sound, in which start %s" % words_started(sound))


def assert_played_once(test, sound, name):
    """The recording `name` started once in `sound` and went to the device whole: a second start that cut
    the first play short, leaving one whole copy, is two plays."""
    recording = recording_samples(name)
    test.assertEqual(plays(sound, recording), 1, f"how many times {name} started")
    test.assertEqual(sound.count(recording), 1, f"how many whole copies of {name} were played")


# How long a test waits for what it checks: far more than a working program needs on a loaded machine.
DEADLINE = 20


def wait_until(check, what, timeout=DEADLINE, interval=0.05):
    """Calls `check()` until it passes (returns without an AssertionError) and returns what it returned;
    past the deadline, fails saying what was waited for and what the check saw last."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return check()
        except AssertionError as seen:
            if time.monotonic() > deadline:
                raise AssertionError("%s: not within %g s; last seen: %s" % (what, timeout, seen)) from None
        time.sleep(interval)


@contextlib.contextmanager
def fontconfig_without_fonts():
    """A FONTCONFIG_FILE under which fontconfig finds no font at all."""
    with tempfile.TemporaryDirectory() as empty:
        config = os.path.join(empty, "fonts.conf")
        with open(config, "w") as out:
            out.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' % empty)
        yield config


def expect_error_box(test, program, probe, environment, message):
    """Starts the program where it must fail: an error box titled Kordevan waits for the user, the
    message is on standard error, and once the box is closed the program ends with status 1."""
    process = subprocess.Popen([program], env=dict(os.environ, **environment), stderr=subprocess.PIPE, text=True)
    try:
        # The program's own window, made before the failure, bears the same name until it is destroyed: a
        # close that finds its window gone looks again.
        deadline = time.monotonic() + 10
        while True:
            box, _, _, _ = wait_for_window("Kordevan")
            time.sleep(0.2)
            test.assertIsNone(process.poll())
            if subprocess.run([probe, "close", box], capture_output=True).returncode == 0:
                break
            test.assertLess(time.monotonic(), deadline, "the error box could not be closed")
        test.assertEqual(process.wait(5), 1)
        test.assertIn(message, process.stderr.read())
    finally:
        if process.poll() is None:
            process.kill()
        process.stderr.close()


def top_level_windows():
    """(id, name, width, height) of the windows on the root, whoever made them."""
    windows = []
    for line in run("xwininfo", "-root", "-children").splitlines():
        line = line.strip()
        if not line.startswith("0x") or '"' not in line:
            continue
        window, name, rest = line.split('"', 2)
        size = rest.split(")")[-1].split("+")[0].strip()
        width, height = (int(v) for v in size.split("x"))
        windows.append((window.strip(), name, width, height))
    return windows


def wait_for_window(name, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = [w for w in top_level_windows() if w[1] == name]
        if found:
            return found[0]
        time.sleep(0.05)
    raise AssertionError("no window named " + name)


class Screenshot:
    def __init__(self):
        geometry = run("xwininfo", "-root")
        self.width = int(geometry.split("Width:")[1].split()[0])
        self.height = int(geometry.split("Height:")[1].split()[0])
        self.pixels = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                                     check=True, capture_output=True).stdout

    def at(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])


class OnScreen:
    """A program's board on the X screen, its client area's top left corner at `left`, `top`: its pixels, the
    pointer's buttons and what it played into `sound_file`. Input is only sent: a test waits for what the
    program shows or plays in answer, up to a deadline."""

    def screenshot(self):
        return Screenshot()

    def pixel(self, x, y, shot=None):
        """A pixel of the client area."""
        return (shot or Screenshot()).at(self.left + x, self.top + y)

    def wait_until(self, check, what, timeout=DEADLINE):
        """Takes screenshots until `check(shot)` passes on one, and returns that one."""
        def attempt():
            shot = self.screenshot()
            check(shot)
            return shot
        return wait_until(attempt, what, timeout)

    def wait_for_pixel(self, x, y, colour, what=None):
        """Until the client area's pixel at `x`, `y` is `colour`; returns that screenshot."""
        def check(shot):
            seen = self.pixel(x, y, shot)
            if seen != colour:
                raise AssertionError("the pixel at %d, %d is %s" % (x, y, seen))
        return self.wait_until(check, what or "the pixel at %d, %d turning %s" % (x, y, colour))

    def wait_for_cursor(self, unlike, what):
        """Until the pointer's cursor is another than `unlike` (from cursor()); returns it."""
        def check():
            seen = self.cursor()
            if seen == unlike:
                raise AssertionError("the cursor is still " + seen)
            return seen
        return wait_until(check, what)

    def press(self, button=1):
        run("xdotool", "mousedown", str(button))

    def release(self, button=1):
        run("xdotool", "mouseup", str(button))

    def sound(self):
        with open(self.sound_file, "rb") as played:
            return played.read()

    def wait_for_sound(self, check, what, timeout=DEADLINE):
        """Reads what the device played until `check(sound)` passes on it, and returns that; the device
        writes as it plays, so a word is whole only once it has had its time."""
        def attempt():
            sound = self.sound()
            check(sound)
            return sound
        return wait_until(attempt, what, timeout)

    def wait_for_whole(self, name):
        """Until the recording `name` went to the device whole; returns what the device played."""
        recording = recording_samples(name)
        def check(sound):
            if recording not in sound:
                raise AssertionError("%d bytes played, %d starts of %s" % (len(sound), plays(sound, recording), name))
        return self.wait_for_sound(check, name + " played whole")

    def played_before(self, name):
        """What the device played before the recording `name` starts: `name` is the word of a click made to
        show that all earlier input has been handled, and what came of it has been played."""
        start = opening(recording_samples(name))
        def check(sound):
            if start not in sound:
                raise AssertionError("%d bytes played, none of them %s" % (len(sound), name))
        sound = self.wait_for_sound(check, name + " starting")
        return sound[:sound.index(start)]


class Program(OnScreen):
    """The program under test, with its sound going to a file through SDL's disk audio driver."""

    def __init__(self, path, probe, environment=None, prefix=(), start_timeout=10):
        """`prefix`: a command to run the program under that keeps its process id (valgrind, say);
        `start_timeout`: seconds for its window to appear and be painted."""
        self.probe = probe
        self.sound_file = tempfile.NamedTemporaryFile(prefix="kordevan-sound-", delete=False).name
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.sound_file)
        env.update(environment or {})
        self.process = subprocess.Popen([*prefix, path], env=env, stderr=subprocess.PIPE, text=True)
        self.window = self._find_window(start_timeout)
        geometry = run("xwininfo", "-id", self.window)
        self.left = int(geometry.split("Absolute upper-left X:")[1].split()[0])
        self.top = int(geometry.split("Absolute upper-left Y:")[1].split()[0])
        self.width = int(geometry.split("Width:")[1].split()[0])
        self.height = int(geometry.split("Height:")[1].split()[0])
        self.wait_until_painted(start_timeout)

    def _find_window(self, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError("the program ended at start: " + self.process.stderr.read())
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            time.sleep(0.05)
        raise AssertionError("no window appeared")

    def wait_until_painted(self, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.pixel(2, 2) == (0, 0, 255):
                return
            time.sleep(0.05)
        raise AssertionError("the window was never painted")

    def move(self, x, y):
        run("xdotool", "mousemove", str(self.left + x), str(self.top + y))

    def click(self, x, y, button=1, repeat=1):
        self.move(x, y)
        run("xdotool", "click", "--repeat", str(repeat), "--delay", "60", str(button))

    def cursor(self):
        return run(self.probe, "cursor").split()[0]

    def title(self):
        return run("xdotool", "getwindowname", self.window).strip()

    def window_class(self):
        return run("xprop", "-id", self.window, "WM_CLASS").strip()

    def close(self, timeout=5):
        """Closes the window as the window manager's close box does; returns the exit status."""
        run(self.probe, "close", self.window)
        return self.process.wait(timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        os.unlink(self.sound_file)
