"""Serves a built site on 127.0.0.1, on a free port, from a thread, and counts the bytes it sends."""

import functools
import http.server
import sys
import threading

# Types Python's table may lack or get wrong on an older system.
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".woff2": "font/woff2", ".woff": "font/woff", ".ttf": "font/ttf"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def __init__(self, *args, server_state, **kwargs):
        self.server_state = server_state
        super().__init__(*args, **kwargs)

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
        outputfile.write(data)
        with self.server_state.lock:
            self.server_state.bytes_sent += len(data)
            self.server_state.paths.append(self.path)


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A tab closed while a file was on its way is no fault of the site's.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class SiteServer:
    def __init__(self, directory, extra=None, cache_control="no-store"):
        """extra: URL paths ("/floor.html") served from files outside the directory. By default nothing is
        kept in the HTTP cache: a page that opens with the server gone came from the service worker."""
        self.extra = dict(extra or {})
        self.cache_control = cache_control
        self.lock = threading.Lock()
        self.bytes_sent = 0
        self.paths = []
        handler = functools.partial(Handler, directory=directory, server_state=self)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def reset_counts(self):
        with self.lock:
            self.bytes_sent = 0
            self.paths = []

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
