"""Debian's chromium, headless, driven through the DevTools protocol over a pipe.

Chromium started with --remote-debugging-pipe reads commands from its fd 3 and writes answers and events to
its fd 4, one JSON message per NUL-terminated record: nothing but Python's standard library is needed, and
nothing is downloaded."""

import base64
import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import png
from exchange import BrowserError, Exchange
import polling

# Without the networking switches chromium keeps reaching for Google's services, which a closed network
# refuses (and reports as console errors of its own). Without the features switched off, headless chromium
# opens the address bar's popups (web pages of its own, in a renderer of their own) for every new browser
# context, that is for every tab here, and they take the machine's CPU while the tab's page loads.
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--mute-audio", "--remote-debugging-pipe",
         "--disable-features=" + ",".join(["WebUIOmniboxPopup", "WebUIOmniboxAimPopup", "WebUIOmniboxFullPopup",
                                           "PreloadTopChromeWebUI"])]


BUTTON_MASKS = {"left": 1, "right": 2, "middle": 4}


class ProtocolError(BrowserError):
    pass


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise FileNotFoundError("no chromium on PATH (Debian: apt-get install chromium)")


class Chromium(Exchange):
    """One headless browser. Commands wait for their answer; events are kept for the waiters."""

    def __init__(self, executable=None):
        self.profile = tempfile.mkdtemp(prefix="kordevan-chromium-")
        commands_read, self.commands = os.pipe()
        self.answers, answers_write = os.pipe()
        # Above 3 and 4, so that placing them there in the child cannot overwrite one with the other.
        child_read = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 10)
        child_write = fcntl.fcntl(answers_write, fcntl.F_DUPFD, 10)
        os.close(commands_read)
        os.close(answers_write)

        def place_pipes():
            os.dup2(child_read, 3)
            os.dup2(child_write, 4)

        self.process = subprocess.Popen(
            [executable or find_chromium()] + FLAGS + [f"--user-data-dir={self.profile}", "about:blank"],
            pass_fds=(3, 4), preexec_fn=place_pipes, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(child_read)
        os.close(child_write)
        super().__init__()
        self.reader = threading.Thread(target=self.read_messages, daemon=True)
        self.reader.start()

    def read_messages(self):
        pending = b""
        while True:
            chunk = os.read(self.answers, 1 << 16)
            if not chunk:
                break
            pending += chunk
            *records, pending = pending.split(b"\0")
            for record in records:
                message = json.loads(record)
                self.arrived(message, "id" in message)
        self.connection_closed()

    def call(self, method, session=None, timeout=30, **params):
        return self.answer(self.send(method, session, **params), method, timeout)

    def send(self, method, session=None, **params):
        """Sends a command without waiting for its answer; its number, for `answer`."""
        number = self.next_number()
        message = {"id": number, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        return number

    def answer(self, number, method, timeout=30):
        answer = self.take_answer(number, method, timeout, ProtocolError)
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def wait_for_event(self, method, session=None, timeout=30, since=0, match=lambda params: True):
        """The first event `method` of `session` from index `since` of the event list on that matches."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for event in self.events[since:]:
                    if (event["method"] == method and event.get("sessionId") == session
                            and match(event.get("params", {}))):
                        return event["params"]
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"no {method} in {timeout} s")
                self.lock.wait(left)

    def events_of(self, session, since=0):
        with self.lock:
            return [event for event in self.events[since:] if event.get("sessionId") == session]

    def new_tab(self, width=500, height=400, scale=1, domains=("Page", "Runtime", "Log", "Network"), mobile=False):
        """A tab in a browser context of its own: no cache, storage or service worker shared with others.
        domains: what the tab reports as events (Network keeps a copy of every response, which costs time);
        mobile: the tab is a phone's or a tablet's screen, which lays the page out by its viewport meta."""
        context = self.call("Target.createBrowserContext")["browserContextId"]
        target = self.call("Target.createTarget", url="about:blank", browserContextId=context)["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        return Tab(self, session, target, context, width, height, scale, domains, mobile)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except (ProtocolError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    """One page: commands to it, script in it, input to it and screenshots of it."""

    def __init__(self, browser, session, target, context, width, height, scale, domains, mobile=False):
        self.browser = browser
        self.session = session
        self.target = target
        self.context = context
        self.first_event = browser.event_count()
        self.buttons_down = set()
        for domain in domains:
            self.call(f"{domain}.enable")
        self.set_viewport(width, height, scale, mobile)

    def call(self, method, timeout=30, **params):
        return self.browser.call(method, session=self.session, timeout=timeout, **params)

    def set_viewport(self, width, height, scale, mobile=False):
        """The screen the page is shown on, which a page that is open sees change as a window's resize, a
        phone's rotation or a move to a screen of another pixel ratio."""
        self.scale = scale
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile)

    def add_script(self, source):
        """Runs `source` in every document this tab opens from now on, before the page's own scripts."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def navigate(self, url):
        mark = self.browser.event_count()
        self.call("Page.navigate", url=url)
        self.browser.wait_for_event("Page.loadEventFired", self.session, since=mark)

    def start_navigation(self, url):
        """Starts loading url; returns without waiting for its load event."""
        self.call("Page.navigate", url=url)

    def reload(self):
        mark = self.browser.event_count()
        self.call("Page.reload")
        self.browser.wait_for_event("Page.loadEventFired", self.session, since=mark)

    def evaluate(self, expression, timeout=30):
        """The value of a script expression (a promise is awaited), as JSON."""
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True, userGesture=False)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10, interval=0.05):
        """Polls a script expression until it is truthy; its value."""
        return polling.wait_for(self.evaluate, expression, timeout, interval)

    def exposes(self, selector, role, name):
        """Whether the accessibility tree, which a screen reader reads, has the element `selector` finds with
        this role and name (the engine's role names: ARIA's "img" is an "image")."""
        element = self.call("Runtime.evaluate", expression=f"document.querySelector({json.dumps(selector)})")
        node = self.call("Accessibility.getPartialAXTree", objectId=element["result"]["objectId"],
                         fetchRelatives=False)["nodes"][0]
        return (not node["ignored"] and node.get("role", {}).get("value") == role
                and node.get("name", {}).get("value") == name)

    def mouse(self, kind, x, y, button="left", held=False):
        """kind: "mouseMoved", "mousePressed" or "mouseReleased", at CSS pixels of the viewport; a move with
        held=True drags with the left button down. A button stays down from its press to its release, so
        that a press of another between them is a chord."""
        params = {"type": kind, "x": x, "y": y}
        if kind == "mousePressed":
            self.buttons_down.add(button)
        elif kind == "mouseReleased":
            self.buttons_down.discard(button)
        buttons = sum(BUTTON_MASKS[down] for down in self.buttons_down)
        if kind == "mouseMoved":
            params.update(button="left" if held else "none", buttons=buttons | 1 if held else buttons)
        else:
            params.update(button=button, clickCount=1, buttons=buttons)
        self.call("Input.dispatchMouseEvent", **params)

    def clicks(self, points):
        """A left click at each point in turn (CSS pixels of the viewport), the mouse moving there first: every
        event a command of its own, all of them sent before the first answer is awaited."""
        events = (("mouseMoved", "none", 0), ("mousePressed", "left", 1), ("mouseReleased", "left", 0))
        numbers = [self.browser.send("Input.dispatchMouseEvent", self.session, type=kind, x=x, y=y, button=button,
                                     buttons=buttons, clickCount=0 if kind == "mouseMoved" else 1)
                   for x, y in points for kind, button, buttons in events]
        for number in numbers:
            self.browser.answer(number, "Input.dispatchMouseEvent")

    def heap_after_garbage(self):
        """The bytes the page's script heap holds once garbage is collected."""
        self.call("HeapProfiler.collectGarbage")
        return self.call("Runtime.getHeapUsage")["usedSize"]

    def touch(self, kind, points):
        """kind: "touchStart", "touchMove" or "touchEnd"; points: the fingers' (x, y), none for the end."""
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=[{"x": x, "y": y} for x, y in points])

    def screenshot(self, clip=None):
        """A png.Image of the viewport, or of clip (x, y, width, height in CSS pixels), in device pixels."""
        params = {"format": "png"}
        if clip:
            x, y, width, height = clip
            params["clip"] = {"x": x, "y": y, "width": width, "height": height, "scale": 1}
        return png.decode(base64.b64decode(self.call("Page.captureScreenshot", **params)["data"]))

    def save_screenshot(self, path, clip=None):
        params = {"format": "png"}
        if clip:
            x, y, width, height = clip
            params["clip"] = {"x": x, "y": y, "width": width, "height": height, "scale": 1}
        with open(path, "wb") as out:
            out.write(base64.b64decode(self.call("Page.captureScreenshot", **params)["data"]))

    def go_back(self):
        """Goes back a page in the tab's history; returns once the page is there (restored from the
        back/forward cache, which fires no load event, or loaded anew)."""
        mark = self.browser.event_count()
        history = self.call("Page.getNavigationHistory")
        self.call("Page.navigateToHistoryEntry", entryId=history["entries"][history["currentIndex"] - 1]["id"])
        self.browser.wait_for_event("Page.frameNavigated", self.session, since=mark)

    def put_behind(self, what):
        """Puts another tab in front of the page, in its window (what="tab": the page is hidden and loses the
        focus), as a person switching tabs does; True once asked. Headless chromium's other windows take no
        focus from the page (what="window"): False."""
        if what != "tab":
            return False
        self.in_front = self.browser.call("Target.createTarget", url="about:blank",
                                          browserContextId=self.context)["targetId"]
        self.browser.call("Target.activateTarget", targetId=self.in_front)
        return True

    def bring_back(self):
        """Closes what put_behind put in front of the page, and brings the page to the front again."""
        self.browser.call("Target.closeTarget", targetId=self.in_front)
        self.browser.call("Target.activateTarget", targetId=self.target)

    def events(self):
        return self.browser.events_of(self.session, self.first_event)

    def console_errors(self):
        """Every uncaught exception, console.error and failed load of the tab's pages, as text."""
        errors = []
        for event in self.events():
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("exception", {}).get("description")
                              or params["exceptionDetails"].get("text"))
            elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                errors.append(" ".join(str(arg.get("value", arg.get("description"))) for arg in params["args"]))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                errors.append(f"{params['entry']['source']}: {params['entry']['text']} {params['entry'].get('url', '')}")
        return errors

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target)
        self.browser.call("Target.disposeBrowserContext", browserContextId=self.context)
