"""Runs the built program as a Wayland client of weston, nested in the virtual X server with weston's X11
backend: weston draws its output into an X window at the screen's corner, takes its pointer from that
window (so xdotool on the X display drives it), and a screenshot of the X screen shows what it drew."""

import contextlib
import os
import subprocess
import tempfile
import time

from desktop import OnScreen, Screenshot, run

BLUE = (0, 0, 255)


def output_windows():
    """weston's output windows on the X screen, by output name: {"X1": window id, ...}."""
    windows = {}
    for line in run("xwininfo", "-root", "-children").splitlines():
        if '"Weston Compositor - ' in line:
            windows[line.split('"Weston Compositor - ')[1].split('"')[0]] = line.split()[0]
    return windows


@contextlib.contextmanager
def weston(scale, width=1280, height=1024, outputs=None):
    """A weston of one output of `width` x `height` X pixels at `scale`, or of `outputs`, a list of
    (scale, width, height) in weston's units, named X1, X2, ... and laid side by side on the X screen as
    they are in weston's space; yields the environment that makes a program its client (and no X11
    client: DISPLAY is left out)."""
    with tempfile.TemporaryDirectory(prefix="kordevan-weston-") as runtime:
        os.chmod(runtime, 0o700)
        log = open(os.path.join(runtime, "weston.log"), "w+")
        if outputs:
            config = os.path.join(runtime, "weston.ini")
            with open(config, "w") as out:
                for number, (output_scale, output_width, output_height) in enumerate(outputs, 1):
                    out.write("[output]\nname=X%d\nmode=%dx%d\nscale=%d\n"
                              % (number, output_width, output_height, output_scale))
            layout = ["--config=" + config, "--output-count=%d" % len(outputs)]
        else:
            layout = ["--no-config", "--width=%d" % (width // scale), "--height=%d" % (height // scale),
                      "--scale=%d" % scale]
        server = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", *layout, "--socket=kordevan-test", "--idle-time=0"],
            env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=log, stderr=subprocess.STDOUT)
        try:
            socket = os.path.join(runtime, "kordevan-test")
            deadline = time.monotonic() + 20
            while not os.path.exists(socket):
                if server.poll() is not None or time.monotonic() > deadline:
                    log.seek(0)
                    raise AssertionError("weston did not start: " + log.read())
                time.sleep(0.05)
            if outputs:
                deadline = time.monotonic() + 10
                while len(output_windows()) < len(outputs):
                    if time.monotonic() > deadline:
                        raise AssertionError("weston's outputs never appeared")
                    time.sleep(0.05)
                left = 0
                for number, (output_scale, output_width, _) in enumerate(outputs, 1):
                    run("xdotool", "windowmove", "--sync", output_windows()["X%d" % number], str(left), "0")
                    left += output_scale * output_width
            environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
            environment.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="kordevan-test")
            yield environment
        finally:
            server.terminate()
            server.wait(10)
            log.close()


def aligned_finds(row, pixel):
    """The pixel columns of a row of RGB bytes that hold the colour."""
    columns, start = [], row.find(pixel)
    while start >= 0:
        if start % 3 == 0:
            columns.append(start // 3)
        start = row.find(pixel, start + 1)
    return columns


def blue_box(shot):
    """(left, top, right, bottom) of the board's blue on the screen: its form colour reaches every edge of
    the client area, and nothing else on weston's desktop is that blue. None where there is none."""
    stride, blue = shot.width * 3, bytes(BLUE)
    left = right = top = bottom = None
    for y in range(shot.height):
        row = shot.pixels[y * stride:(y + 1) * stride]
        if blue not in row:
            continue
        columns = aligned_finds(row, blue)
        if not columns:
            continue
        top = y if top is None else top
        bottom = y + 1
        left = min(columns) if left is None else min(left, min(columns))
        right = max(columns) + 1 if right is None else max(right, max(columns) + 1)
    return None if top is None else (left, top, right, bottom)


class WaylandProgram(OnScreen):
    """The program as weston's client, its sound going to a file through SDL's disk audio driver and its
    Wayland requests logged (WAYLAND_DEBUG) to read its title from. Positions are in the window's device
    pixels, from the client area's top left corner."""

    def __init__(self, path, environment, scale, expected_size):
        self.scale = scale
        self.files = tempfile.TemporaryDirectory(prefix="kordevan-client-")
        self.sound_file = os.path.join(self.files.name, "sound")
        self.log_file = os.path.join(self.files.name, "protocol")
        env = dict(environment, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.sound_file, WAYLAND_DEBUG="client")
        env.pop("SDL_VIDEODRIVER", None)
        self.log = open(self.log_file, "w+")
        self.process = subprocess.Popen([path], env=env, stderr=self.log)
        self.wait_for_board(expected_size)

    def wait_for_board(self, size, timeout=15):
        """Finds the board on the screen, once it is `size` device pixels large and the screen is at rest."""
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise AssertionError("the program ended: " + self.protocol()[-2000:])
            # At rest: weston may still be showing the window of a program that has just ended.
            box = blue_box(self.still_screenshot())
            if box and (box[2] - box[0], box[3] - box[1]) == size:
                break
            if time.monotonic() > deadline:
                raise AssertionError("no board of %s pixels appeared; found %s" % (size, box))
            time.sleep(0.1)
        self.left, self.top, self.right, self.bottom = box

    def protocol(self):
        self.log.flush()
        with open(self.log_file, errors="replace") as text:
            return text.read()

    def move_to_screen(self, x, y, output=(1280, 1024)):
        """Moves weston's pointer to a point of the X screen on an output at its top left corner, `output`
        X pixels large."""
        # weston's X11 backend moves its pointer by how far the X pointer moved: it is first pushed against
        # the output's top left corner, where weston holds it, and then moved from there.
        run("xdotool", "mousemove", "--sync", str(output[0] - 1), str(output[1] - 1))
        run("xdotool", "mousemove", "--sync", "0", "0")
        run("xdotool", "mousemove", "--sync", str(x), str(y))

    def move(self, x, y, output=(1280, 1024)):
        self.move_to_screen(self.left + x, self.top + y, output)

    def still_screenshot(self, timeout=10):
        """A screenshot once weston's animations (a window fading out, say) have ended: two in a row alike."""
        deadline = time.monotonic() + timeout
        last = Screenshot()
        while time.monotonic() < deadline:
            time.sleep(0.2)
            shot = Screenshot()
            if shot.pixels == last.pixels:
                return shot
            last = shot
        raise AssertionError("the screen never came to rest")

    def close_box(self):
        """The middle of the close button that libdecor draws at the right of the title bar (its bar is
        24 units high, its buttons 32 units wide)."""
        return self.right - 16 * self.scale, self.top - 12 * self.scale

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        # Gone from the screen too, before the next program's board is looked for.
        deadline = time.monotonic() + 10
        while blue_box(Screenshot()) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.log.close()
        self.files.cleanup()
