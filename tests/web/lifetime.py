"""Programs the tests start go away when the test process does, even when it is killed and cannot close them:
a browser or a sound server left behind keeps its port, its files and the machine's time."""

import ctypes
import signal

PR_SET_PDEATHSIG = 1


def end_with_parent():
    """For subprocess's preexec_fn: the child is sent SIGTERM when the thread that started it ends (for the
    tests, the main thread: the process)."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
