"""Serves a built site on 127.0.0.1, on a free port, from a thread, and counts the bytes it sends. A test may
have it fail as real servers and networks do: a file answered with an error status or other content, the
connection lost partway through a file, or a pause partway through one until the test lets it go on."""

import http.server
import io
import socket
import sys
import threading
from dataclasses import dataclass
from typing import Optional

# Types Python's table may lack or get wrong on an older system.
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf"}


@dataclass
class Fault:
    """How one URL path is served instead of plainly. status: an error answer (the server's own HTML page).
    body, content_type: these bytes in place of the file. cut_at: the full length announced, the connection
    closed after this many bytes. pause_at: this many bytes sent, then nothing until `resume` is set."""
    status: Optional[int] = None
    body: Optional[bytes] = None
    content_type: str = "text/html"
    cut_at: Optional[int] = None
    pause_at: Optional[int] = None
    resume: Optional[threading.Event] = None


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def __init__(self, *args, server_state, **kwargs):
        self.server_state = server_state
        super().__init__(*args, **kwargs)

    @property
    def fault(self):
        return self.server_state.faults.get(self.path.split("?")[0])

    def send_head(self):
        fault = self.fault
        if fault and fault.status:
            self.send_error(fault.status)
            return None
        if fault and fault.body is not None:
            self.send_response(200)
            self.send_header("Content-Type", fault.content_type)
            self.send_header("Content-Length", str(len(fault.body)))
            self.end_headers()
            return io.BytesIO(fault.body)
        return super().send_head()

    def send_header(self, keyword, value):
        if keyword.lower() == "last-modified" and not self.server_state.last_modified:
            return
        super().send_header(keyword, value)

    def end_headers(self):
        if self.server_state.cache_control:
            self.send_header("Cache-Control", self.server_state.cache_control)
        super().end_headers()

    def translate_path(self, path):
        extra = self.server_state.extra.get(path.split("?")[0])
        return extra or super().translate_path(path)

    def log_message(self, *args):
        pass

    def copyfile(self, source, outputfile):
        data = source.read()
        with self.server_state.lock:
            self.server_state.paths.append(self.path)
        fault = self.fault
        if fault and fault.cut_at is not None:
            self.send_part(outputfile, data[:fault.cut_at])
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if fault and fault.pause_at is not None:
            self.send_part(outputfile, data[:fault.pause_at])
            fault.resume.wait()
            data = data[fault.pause_at:]
        self.send_part(outputfile, data)

    def send_part(self, outputfile, data):
        outputfile.write(data)
        outputfile.flush()
        with self.server_state.lock:
            self.server_state.bytes_sent += len(data)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A tab closed while a file was on its way is no fault of the site's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class SiteServer:
    def __init__(self, directory, extra=None, cache_control="no-store", last_modified=True):
        """extra: URL paths ("/floor.html") served from files outside the directory. By default nothing is
        kept in the HTTP cache: a page that opens with the server gone came from the service worker.
        cache_control=None is a plain static server's answer; with last_modified=False too, it sends no
        cache headers at all."""
        self.directory = directory
        self.extra = dict(extra or {})
        self.cache_control = cache_control
        self.last_modified = last_modified
        self.faults = {}
        self.lock = threading.Lock()
        self.bytes_sent = 0
        self.paths = []
        self.httpd = QuietServer(("127.0.0.1", 0), self.handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def handler(self, *args, **kwargs):
        # The directory is looked up per request, so that a test can serve another build from the same address.
        return Handler(*args, directory=self.directory, server_state=self, **kwargs)

    def reset_counts(self):
        with self.lock:
            self.bytes_sent = 0
            self.paths = []

    def stop(self):
        for fault in self.faults.values():
            if fault.resume:
                fault.resume.set()
        self.httpd.shutdown()
        self.httpd.server_close()
