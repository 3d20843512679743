#!/usr/bin/env python3
"""The Wine that runs a Windows build tree's tests: one prefix per build tree, made once and reused, and
one Xvfb display with a primed wineserver for as long as the tree's tests run.

    wine.py start <state>            makes the prefix if there is none, starts Xvfb and the wineserver
    wine.py stop <state>             ends the wineserver and the display
    wine.py run <state> <exe> [args] runs a Windows program in the prefix (CTest's emulator)
    wine.py can-run <arch>           exit status 0 when this machine runs Wine for i686 or x86_64

<state> is the tree's Wine directory (build-windows/wine), which the tree's CMake configuration writes
config.json into: the architecture, and whether the prefix replaces Arial Narrow ("arial_narrow": true
unless it says false; a stock Windows has no Arial Narrow, so a second prefix goes without). Tests
written in Python import this module and use environment() and command() to start programs as the
emulator does.

Sound: Wine plays through ALSA into a private HOME whose .asoundrc makes the default device a file over
the null device; the file is $KORDEVAN_SOUND_CAPTURE (nothing is kept when it is unset), and receives
the samples as the program played them.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import threading

LOADERS = {"i686": "/usr/lib/wine/wine", "x86_64": "/usr/lib/wine/wine64"}
WINEARCH = {"i686": "win32", "x86_64": "win64"}
WINESERVER = "/usr/lib/wine/wineserver"
# Debian's Wine does not put its own fonts (Tahoma, Marlett for the caption buttons) into a new prefix.
WINE_FONTS = "/usr/share/wine/fonts"

ASOUNDRC = """# Whatever Wine plays goes to the file named by $KORDEVAN_SOUND_CAPTURE, as raw samples.
pcm.!default {
    type file
    slave.pcm "null"
    file {
        @func getenv
        vars [ KORDEVAN_SOUND_CAPTURE ]
        default "/dev/null"
    }
    format "raw"
}
"""

# Wine's ALSA driver plays the sound (the capture above).
REGISTRY = r"""REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"="alsa"
"""
# Arial Narrow has no metric twin among Wine's fonts unless told.
ARIAL_NARROW = r"""
[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial Narrow"="Liberation Sans Narrow"
"""


def _config(state):
    with open(os.path.join(state, "config.json")) as file:
        return json.load(file)


def _runtime_path(state):
    return os.path.join(state, "running.json")


def _runtime(state):
    try:
        with open(_runtime_path(state)) as file:
            return json.load(file)
    except FileNotFoundError:
        return None


def environment(state, display=None):
    """The variables a Windows program of the tree runs with, on top of the caller's own."""
    state = os.path.abspath(state)
    arch = _config(state)["arch"]
    if display is None:
        running = _runtime(state)
        if running is None:
            raise RuntimeError("the tree's Wine is not started: run `wine.py start %s` first" % state)
        display = running["display"]
    return {
        "WINEPREFIX": os.path.join(state, "prefix"),
        "WINEARCH": WINEARCH[arch],
        "WINEDEBUG": "-all",
        # No .NET or Gecko installer dialogs in a new prefix.
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "WINELOADER": LOADERS[arch],
        "WINESERVER": WINESERVER,
        "HOME": os.path.join(state, "home"),
        "DISPLAY": display,
    }


def command(state, program, *arguments):
    """The command line that runs a Windows program in the tree's prefix."""
    return [LOADERS[_config(state)["arch"]], program, *arguments]


def can_run(arch):
    try:
        return subprocess.run([LOADERS[arch], "--version"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0
    except OSError:
        return False


def _quiet(command, env, check=True):
    # Wine leaves processes behind (the wineserver, services, the desktop) that keep whatever output
    # they were given: never CTest's pipes, or it waits for them to close.
    return subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=check)


def _make_prefix(state, env):
    prefix = env["WINEPREFIX"]
    ready = os.path.join(prefix, ".kordevan-ready")
    if os.path.exists(ready):
        return
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(env["HOME"], exist_ok=True)
    with open(os.path.join(env["HOME"], ".asoundrc"), "w") as file:
        file.write(ASOUNDRC)
    _quiet([LOADERS[_config(state)["arch"]], "wineboot", "--init"], env)
    _quiet([WINESERVER, "-w"], env)
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    for name in os.listdir(WINE_FONTS):
        shutil.copy(os.path.join(WINE_FONTS, name), fonts)
    registry = os.path.join(state, "settings.reg")
    with open(registry, "w") as file:
        file.write(REGISTRY + (ARIAL_NARROW if _config(state).get("arial_narrow", True) else ""))
    _quiet([LOADERS[_config(state)["arch"]], "regedit", "/S", registry], env)
    _quiet([WINESERVER, "-w"], env)
    open(ready, "w").close()


def _start_display():
    """A fresh Xvfb on a free display; returns (display, pid)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return ":" + number.decode().strip(), xvfb.pid


def _alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def start(state):
    running = _runtime(state)
    if running and _alive(running["xvfb"]):
        display = running["display"]
    else:
        display, pid = _start_display()
        with open(_runtime_path(state), "w") as file:
            json.dump({"display": display, "xvfb": pid}, file)
    env = dict(os.environ, **environment(state, display))
    _make_prefix(state, env)
    # A persistent wineserver (status 2: one runs already), and the prefix's own processes started now,
    # with nowhere to write: its services, and the desktop that the first window would start.
    if _quiet([WINESERVER, "-p"], env, check=False).returncode not in (0, 2):
        raise RuntimeError("the wineserver did not start")
    loader = LOADERS[_config(state)["arch"]]
    _quiet([loader, "wineboot"], env)
    subprocess.Popen([loader, "explorer.exe", "/desktop"], env=env, stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)


def stop(state):
    running = _runtime(state)
    if running is None:
        return
    env = dict(os.environ, **environment(state))
    _quiet([WINESERVER, "-k"], env, check=False)
    _quiet([WINESERVER, "-w"], env, check=False)
    if _alive(running["xvfb"]):
        os.kill(running["xvfb"], signal.SIGTERM)
    os.remove(_runtime_path(state))


def run(state, program, *arguments):
    """Runs a Windows program to its end and returns its exit status. Its output is passed on until it
    ends, not until its pipe closes: processes Wine starts on the way may hold the pipe for good."""
    env = dict(os.environ, **environment(state))
    process = subprocess.Popen(command(state, program, *arguments), env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def relay():
        for chunk in iter(lambda: process.stdout.read1(65536), b""):
            sys.stdout.buffer.write(chunk)
            sys.stdout.buffer.flush()

    relaying = threading.Thread(target=relay, daemon=True)
    relaying.start()
    status = process.wait()
    relaying.join(timeout=1)
    return status


def main(argv):
    if len(argv) >= 2 and argv[0] == "can-run":
        return 0 if can_run(argv[1]) else 1
    if len(argv) >= 2 and argv[0] == "start":
        start(argv[1])
        return 0
    if len(argv) >= 2 and argv[0] == "stop":
        stop(argv[1])
        return 0
    if len(argv) >= 3 and argv[0] == "run":
        status = run(argv[1], *argv[2:])
        # The relay may still be blocked on a pipe some Wine process holds: leave without waiting for it.
        sys.stdout.flush()
        os._exit(status)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
