"""Runs a bench script under a virtual X server of its own, with no window manager or compositor."""

import os
import subprocess
import sys


def in_own_x_server(screen):
    """Re-runs the script that was started, with its arguments, under xvfb-run with `screen` (Xvfb's
    options), and exits with its status; returns at once when this already is that run."""
    if os.environ.get("KORDEVAN_BENCH_XVFB") == "1":
        return
    environment = dict(os.environ, KORDEVAN_BENCH_XVFB="1")
    command = ["xvfb-run", "-a", "-s", screen, sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:]
    sys.exit(subprocess.run(command, env=environment, check=False).returncode)
