"""What every browser's protocol connection does alike: commands numbered one after another, their answers
and the events kept by the thread that reads the connection, and a command's caller waiting for its answer."""

import threading


class BrowserError(Exception):
    """A command the browser refused or left unanswered, or a script that failed in the page (one whose page
    went away under it, say): every driver's own errors are of this kind, so that a test may expect them of
    any engine."""


class Exchange:
    def __init__(self):
        self.lock = threading.Condition()
        self.next_id = 0
        self.answered = {}
        self.events = []
        self.closed = False

    def next_number(self):
        with self.lock:
            self.next_id += 1
            return self.next_id

    def arrived(self, message, is_answer):
        """Keeps a message the reader thread read: an answer by its number, or an event."""
        with self.lock:
            if is_answer:
                self.answered[message["id"]] = message
            else:
                self.events.append(message)
            self.lock.notify_all()

    def connection_closed(self):
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def take_answer(self, number, method, timeout, error):
        """The answer to command `number`; `error` raised when none comes within `timeout` seconds or the
        connection closes first."""
        with self.lock:
            if not self.lock.wait_for(lambda: number in self.answered or self.closed, timeout):
                raise error(f"{method}: no answer in {timeout} s")
            if number not in self.answered:
                raise error(f"{method}: no answer, the connection closed")
            return self.answered.pop(number)

    def event_count(self):
        with self.lock:
            return len(self.events)
