#!/usr/bin/env python3
"""The Wine that runs a Windows build tree's tests: one prefix per build tree, made once and reused, and
one Xvfb display with a primed wineserver for as long as the tree's tests run.

    wine.py mode <arch>              says how this machine runs Wine for i686 or x86_64, and why
    wine.py start <state>            decides that for the tree, makes the prefix if there is none, starts
                                     Xvfb and the wineserver; exits with SKIP (77) when Wine cannot run
    wine.py stop <state>             ends the wineserver and the display
    wine.py test <state> <command>   runs a test's command, or skips it (77) with the reason when the tree's
                                     Wine cannot run on this machine
    wine.py run <state> <exe> [args] runs a Windows program in the prefix
    wine.py report <state>           says how the tree's tests ran last

<state> is the tree's Wine directory (build-windows/wine), which the tree's CMake configuration writes
config.json into: the architecture, and whether the prefix replaces Arial Narrow ("arial_narrow": true
unless it says false; a stock Windows has no Arial Narrow, so a second prefix goes without). Tests
written in Python import this module and use environment() and command() to start programs as the
emulator does.

How Wine runs is decided when the tests start, not when the tree is configured: natively where the kernel
runs the tree's programs; for 32-bit programs on a kernel that runs none, under qemu-i386 (which
scripts/fetch_qemu.sh puts in ~/.cache/kordevan/qemu), registered for i386 programs with binfmt_misc in a
user and mount namespace of its own (Linux 6.7 and later), so that nothing outside it changes. start
writes the tree's launchers, <state>/bin/wine and <state>/bin/wineserver, which start Wine's loader and
server that way; every Wine process of the tree starts through them.

Sound: Wine plays through ALSA with a configuration of the tree's own in place of the system's, whose
default device is a file over the null device; the file is $KORDEVAN_SOUND_CAPTURE (nothing is kept when
it is unset), and receives the samples as the program played them. Each time the device is opened again
its samples go on in a file of their own, $KORDEVAN_SOUND_CAPTURE.0001, .0002 and so on, where a test finds
what came before as well. The system's configuration is not
read: where PulseAudio is installed, its hooks there fail in a 32-bit ALSA without PulseAudio's plugin, and
the rest of the configuration with them.
"""

import json
import os
import shlex
import shutil
import signal
import subprocess
import sys
import threading

LOADERS = {"i686": "/usr/lib/wine/wine", "x86_64": "/usr/lib/wine/wine64"}
WINEARCH = {"i686": "win32", "x86_64": "win64"}
WINESERVER = "/usr/lib/wine/wineserver"
# CTest's SKIP_RETURN_CODE for the tree's Wine tests.
SKIP = 77
HOW = {"native": "natively", "emulated": "emulated"}

QEMU_DIR = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kordevan", "qemu")
# qemu-i386 for i386 ELF executables. F: the kernel opens qemu once, when it is registered, instead of
# looking its path up at every start of a 32-bit program.
I386_BINFMT = (r":kordevan-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00"
               r":\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:%s:F")

# Debian's Wine does not put its own fonts (Tahoma, Marlett for the caption buttons) into a new prefix.
WINE_FONTS = "/usr/share/wine/fonts"

ALSA_CONFIG = """# Whatever Wine plays goes to the file named by $KORDEVAN_SOUND_CAPTURE, as raw samples.
pcm.null {
    type null
}
pcm.!default {
    type file
    slave.pcm "null"
    file {
        @func getenv
        vars [ KORDEVAN_SOUND_CAPTURE ]
        default "/dev/null"
    }
    format "raw"
    truncate false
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


def _read_if_there(path):
    try:
        with open(path) as file:
            return json.load(file)
    except FileNotFoundError:
        return None


def _runtime(state):
    return _read_if_there(_runtime_path(state))


def _decision_path(state):
    # Kept after the tests end: it says how they ran.
    return os.path.join(state, "mode.json")


def _decision(state):
    return _read_if_there(_decision_path(state))


def _launcher(state, name):
    return os.path.join(state, "bin", name)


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
        "ALSA_CONFIG_PATH": os.path.join(state, "alsa.conf"),
        "DISPLAY": display,
    }


def command(state, program, *arguments):
    """The command line that runs a Windows program in the tree's prefix."""
    return [_launcher(state, "wine"), program, *arguments]


def _namespace(qemu):
    """The command prefix that runs a program in a new user and mount namespace where i386 programs run
    under qemu."""
    register = ('mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc\n'
                'printf "%s" "$1" >/proc/sys/fs/binfmt_misc/register\n'
                'shift\n'
                'exec "$@"')
    return ["unshare", "--user", "--map-root-user", "--mount", "sh", "-euc", register, "sh", I386_BINFMT % qemu]


def _starts(command):
    """None when the command runs and succeeds, else what went wrong."""
    try:
        result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, timeout=120)
    except (OSError, subprocess.TimeoutExpired) as error:
        return str(error)
    return None if result.returncode == 0 else result.stderr.strip() or "status %d" % result.returncode


def decide(arch):
    """How this machine runs Wine for arch now: ("native" | "emulated" | "none", why)."""
    loader = LOADERS[arch]
    if not os.path.exists(loader):
        return "none", "%s is not installed: scripts/setup.sh test installs it" % loader
    problem = _starts([loader, "--version"])
    if problem is None:
        return "native", "this machine runs %s programs" % arch
    if arch != "i686":
        return "none", "%s does not start here: %s" % (loader, problem)
    qemu = os.path.join(QEMU_DIR, "qemu-i386")
    if not os.access(qemu, os.X_OK):
        return "none", ("this kernel runs no 32-bit programs, and there is no qemu-i386 in %s to emulate them: "
                        "scripts/setup.sh test fetches it" % QEMU_DIR)
    problem = _starts(_namespace(qemu) + ["true"])
    if problem is not None:
        return "none", ("this kernel runs no 32-bit programs, and qemu-i386 could not be registered for them in "
                        "a user namespace of our own (that takes Linux 6.7 or later): %s" % problem)
    problem = _starts(_namespace(qemu) + [loader, "--version"])
    if problem is not None:
        return "none", "this kernel runs no 32-bit programs, and %s does not start under %s: %s" % (loader, qemu, problem)
    with open(os.path.join(QEMU_DIR, "version")) as file:
        version = file.read().strip()
    why = ("this kernel runs no 32-bit programs: 32-bit Wine under qemu-i386 %s, registered in a user "
           "namespace of our own" % version)
    if int(version.split(":")[-1].split(".")[0]) < 8:
        why += ("; this qemu takes a minute or more to start each Wine process (qemu-user 8 or later: under a "
                "second), so the tests may run out of time")
    return "emulated", why


def _write_launchers(state, mode):
    """The tree's bin/wine and bin/wineserver: Wine's loader and server, natively or in the namespace."""
    prefix = _namespace(os.path.join(QEMU_DIR, "qemu-i386")) if mode == "emulated" else []
    os.makedirs(os.path.join(state, "bin"), exist_ok=True)
    for name, program in (("wine", LOADERS[_config(state)["arch"]]), ("wineserver", WINESERVER)):
        path = _launcher(state, name)
        with open(path, "w") as file:
            file.write("#!/bin/sh\nexec %s \"$@\"\n" % shlex.join(prefix + [program]))
        os.chmod(path, 0o755)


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
    _quiet(command(state, "wineboot", "--init"), env)
    _quiet([_launcher(state, "wineserver"), "-w"], env)
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    for name in os.listdir(WINE_FONTS):
        shutil.copy(os.path.join(WINE_FONTS, name), fonts)
    registry = os.path.join(state, "settings.reg")
    with open(registry, "w") as file:
        file.write(REGISTRY + (ARIAL_NARROW if _config(state).get("arial_narrow", True) else ""))
    _quiet(command(state, "regedit", "/S", registry), env)
    _quiet([_launcher(state, "wineserver"), "-w"], env)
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
    """Decides how the tree's Wine runs here now and starts it; False, with the reason given, when it
    cannot run at all."""
    mode, why = decide(_config(state)["arch"])
    with open(_decision_path(state), "w") as file:
        json.dump({"mode": mode, "why": why}, file)
    print("Wine for this tree: %s (%s)" % (mode, why))
    if mode == "none":
        return False
    _write_launchers(state, mode)
    running = _runtime(state)
    if running and _alive(running["xvfb"]):
        display = running["display"]
    else:
        display, pid = _start_display()
        with open(_runtime_path(state), "w") as file:
            json.dump({"display": display, "xvfb": pid}, file)
    env = dict(os.environ, **environment(state, display))
    with open(env["ALSA_CONFIG_PATH"], "w") as file:
        file.write(ALSA_CONFIG)
    _make_prefix(state, env)
    # A persistent wineserver (status 2: one runs already), and the prefix's own processes started now,
    # with nowhere to write: its services, and the desktop that the first window would start.
    if _quiet([_launcher(state, "wineserver"), "-p"], env, check=False).returncode not in (0, 2):
        raise RuntimeError("the wineserver did not start")
    _quiet(command(state, "wineboot"), env)
    subprocess.Popen(command(state, "explorer.exe", "/desktop"), env=env, stdin=subprocess.DEVNULL,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    return True


def stop(state):
    running = _runtime(state)
    if running is None:
        return
    env = dict(os.environ, **environment(state))
    _quiet([_launcher(state, "wineserver"), "-k"], env, check=False)
    _quiet([_launcher(state, "wineserver"), "-w"], env, check=False)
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


def test(state, command):
    """Runs a test's command in place of this process, or returns SKIP when the tree's Wine cannot run."""
    decision = _decision(state)
    if decision is None:
        raise RuntimeError("the tree's Wine was never started: run `wine.py start %s` first" % state)
    if decision["mode"] == "none":
        print("Skipped: Wine cannot run this tree's programs here: %s" % decision["why"])
        return SKIP
    os.execvp(command[0], command)


def report(state):
    decision = _decision(state)
    arch = _config(state)["arch"]
    if decision is None:
        return "The %s tree's Wine tests have not run" % arch
    if decision["mode"] == "none":
        return "The %s tree's Wine tests were skipped: %s" % (arch, decision["why"])
    return "The %s tree's Wine tests ran %s: %s" % (arch, HOW[decision["mode"]], decision["why"])


def main(argv):
    if len(argv) >= 2 and argv[0] == "mode":
        print("Wine for %s programs: %s (%s)" % (argv[1], *decide(argv[1])))
        return 0
    if len(argv) >= 2 and argv[0] == "start":
        return 0 if start(argv[1]) else SKIP
    if len(argv) >= 3 and argv[0] == "test":
        return test(argv[1], argv[2:])
    if len(argv) >= 2 and argv[0] == "report":
        print(report(argv[1]))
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
