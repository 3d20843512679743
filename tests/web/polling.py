"""What every engine's tab does alike: waiting for a script expression to come true in its page."""

import time


def wait_for(evaluate, expression, timeout=10, interval=0.05):
    """Polls `expression` through `evaluate` until it is truthy; its value."""
    deadline = time.monotonic() + timeout
    while True:
        value = evaluate(expression)
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"still false after {timeout} s: {expression}")
        time.sleep(interval)
