"""A PulseAudio daemon of the tests' own, playing into a null sink: a browser's audio clock only moves while
something consumes its samples, and a machine's own sound setup (a user's session server, a sound card, or
none) must not decide a test. It has its own home and runtime directory, takes anonymous clients on a socket
of its own, and goes away with stop().

A null sink that nothing plays into renders in blocks of two seconds, and a stream that starts then waits for
the next block: a word would start anything up to two seconds late, and its end with it. So a stream of
silence plays into it all the time, asking for a 10 ms latency, and a browser's stream starts at once, as it
would on a sound card."""

import os
import shutil
import socket
import subprocess
import tempfile
import time

from lifetime import end_with_parent


class SoundServer:
    def __init__(self, executable=None, timeout=10):
        self.directory = tempfile.mkdtemp(prefix="kordevan-sound-")
        self.socket_path = os.path.join(self.directory, "native")
        home, runtime = os.path.join(self.directory, "home"), os.path.join(self.directory, "runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        self.log_path = os.path.join(self.directory, "pulseaudio.log")
        environment = {key: value for key, value in os.environ.items() if not key.startswith("PULSE_")}
        # Its own places for its state, and no session bus to look for another server on.
        environment.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           DBUS_SESSION_BUS_ADDRESS="disabled:")
        executable = executable or shutil.which("pulseaudio")
        if not executable:
            raise FileNotFoundError("no pulseaudio on PATH (Debian: apt-get install pulseaudio)")
        # -n: none of the system's configured modules (no sound card, no session integration); idle forever,
        # since a test may leave it unused for a while; no real-time scheduling to ask a bus for. The silence
        # comes from a null source, looped back into the sink.
        command = [executable, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--realtime=no", "--high-priority=no", "--log-target=stderr",
                   "-L", "module-null-sink sink_name=speakers",
                   "-L", "module-null-source source_name=silence",
                   "-L", "module-loopback source=silence sink=speakers latency_msec=10",
                   "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket_path}"]
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=log, preexec_fn=end_with_parent)
        try:
            self.wait_until_listening(timeout)
        except Exception:
            self.stop()
            raise

    def wait_until_listening(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise RuntimeError(f"pulseaudio exited ({self.process.returncode}): {self.log()}")
            try:
                with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                    probe.connect(self.socket_path)
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise TimeoutError(f"pulseaudio not listening after {timeout} s: {self.log()}")
                time.sleep(0.05)

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    @property
    def environment(self):
        """What a client's environment needs to play here (libpulse reads it)."""
        return {"PULSE_SERVER": f"unix:{self.socket_path}"}

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.directory, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
