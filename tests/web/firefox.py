"""Debian's Firefox ESR, headless, driven through its own WebDriver BiDi server over a WebSocket.

Firefox started with --remote-debugging-port serves WebDriver BiDi at ws://127.0.0.1:<port>/session: JSON
commands and events, much as chromium's DevTools, with no driver program in between. Its audio plays into a
private PulseAudio server (sound_server.py), since without one its audio clock stands still. Nothing but
Python's standard library is needed, and nothing is downloaded."""

import base64
import collections
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import threading

import png
from exchange import BrowserError, Exchange
import polling
from lifetime import end_with_parent
from sound_server import SoundServer
from websocket_client import ConnectionClosed, WebSocket

# The profile's preferences. Firefox left to itself reaches for Mozilla's services at start and later
# (updates, telemetry, remote settings and experiments, safe browsing lists, captive-portal and connectivity
# probes, push, DNS over HTTPS, plugin downloads); a closed network refuses them, some after a timeout, and
# they take the machine's time while a test runs. The rest keep each start alike: no first-run or welcome
# pages, no session to restore, a blank new window.
PREFERENCES = {
    # Updates of the browser, its add-ons, its system add-ons and its media plugins.
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.update.checkInstallTime": False,
    "extensions.update.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-gmpopenh264.enabled": False,
    "browser.search.update": False,
    # Telemetry, health reports, studies and experiments.
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.server": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.normandy.enabled": False,
    "app.shield.optoutstudies.enabled": False,
    "nimbus.rollouts.enabled": False,
    # Remote settings (block lists, tracking-protection lists, experiments): none at all. A release build
    # takes this address only where non-local connections are off (the environment's
    # MOZ_DISABLE_NONLOCAL_CONNECTIONS), and then does not sync.
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    # Network probes and background traffic.
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.trr.mode": 5,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "dom.push.connection.enabled": False,
    "browser.region.update.enabled": False,
    "browser.region.network.url": "",
    "geo.provider.network.url": "",
    "security.OCSP.enabled": 0,
    "browser.translations.enable": False,
    "browser.ml.enable": False,
    "browser.discovery.enabled": False,
    # The profile backup, which fails on a profile outside Firefox's profile directory and says so as an error.
    "browser.backup.enabled": False,
    # First run, welcome and what's-new pages, the default-browser question, session restore.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.newtab.preload": False,
    "trailhead.firstrun.didSeeAboutWelcome": True,
    "browser.sessionstore.resume_from_crash": False,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "datareporting.policy.firstRunURL": "",
}

BUTTONS = {"left": 0, "middle": 1, "right": 2}


class ProtocolError(BrowserError):
    pass


def find_firefox():
    for name in ("firefox-esr", "firefox"):
        path = shutil.which(name)
        if path:
            return path
    raise FileNotFoundError("no firefox on PATH (Debian: apt-get install firefox-esr)")


def whole_pixel(coordinate):
    """The CSS pixel a pointer goes to. Firefox places a pointer on whole CSS pixels only (it rounds a
    fraction half up itself, and its events' clientX and clientY are whole numbers), so the point is the CSS
    pixel nearest to the one asked for, a half going down: the middle of a run of device pixels (what the
    tests ask for) then lands inside it whenever the run spans at least a CSS pixel."""
    return math.ceil(coordinate - 0.5)


def preference_line(name, value):
    return f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"


def to_python(value):
    """A BiDi remote value as the JSON value chromium's returnByValue would give: numbers JSON cannot hold
    and values without a JSON form (functions, nodes) come back as None."""
    kind, inner = value["type"], value.get("value")
    if kind in ("string", "boolean"):
        return inner
    if kind == "number":
        return inner if not isinstance(inner, str) else (0 if inner == "-0" else None)
    if kind == "bigint":
        return int(inner)
    if kind in ("array", "set") and inner is not None:
        return [to_python(item) for item in inner]
    if kind in ("object", "map") and inner is not None:
        return {key if isinstance(key, str) else str(to_python(key)): to_python(item) for key, item in inner}
    if kind == "date":
        return inner
    if kind == "regexp":
        return {}
    return None


class Firefox(Exchange):
    """One headless browser with its own profile and sound server. Commands wait for their answer; events
    are kept for the tabs to look through."""

    def __init__(self, executable=None, timeout=30):
        self.profile = tempfile.mkdtemp(prefix="kordevan-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
            prefs.writelines(preference_line(name, value) for name, value in PREFERENCES.items())
        self.sound = self.process = self.socket = self.address = None
        super().__init__()
        self.output = collections.deque(maxlen=50)
        self.listening = threading.Event()
        try:
            self.sound = SoundServer()
            # Nothing but 127.0.0.1 and localhost: whatever a preference misses fails at once instead of
            # waiting on a closed network.
            environment = {**os.environ, **self.sound.environment, "MOZ_CRASHREPORTER_DISABLE": "1",
                           "MOZ_DISABLE_NONLOCAL_CONNECTIONS": "1"}
            # Port 0: Firefox takes a free port and names it on its standard error.
            self.process = subprocess.Popen(
                [executable or find_firefox(), "--headless", "--no-remote", "--profile", self.profile,
                 "--remote-debugging-port=0", "about:blank"],
                env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                text=True, errors="replace", preexec_fn=end_with_parent)
            threading.Thread(target=self.keep_output, daemon=True).start()
            if not self.listening.wait(timeout) or not self.address:
                raise ProtocolError("Firefox did not start its remote protocol: " + "".join(self.output))
            self.socket = WebSocket(self.address + "/session", timeout)
            threading.Thread(target=self.read_messages, daemon=True).start()
            self.call("session.new", capabilities={})
            self.call("session.subscribe", events=["log.entryAdded"])
        except BaseException:
            self.close()
            raise

    def keep_output(self):
        """Firefox's standard error: where its protocol listens, and the last lines, for a failure's message."""
        for line in self.process.stderr:
            self.output.append(line)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found and not self.address:
                self.address = found.group(1)
                self.listening.set()
        self.listening.set()

    def read_messages(self):
        try:
            while True:
                message = json.loads(self.socket.receive())
                if message.get("type") == "event" or "id" in message:
                    self.arrived(message, message.get("type") != "event")
        except (ConnectionClosed, OSError, ValueError):
            pass
        self.connection_closed()

    def call(self, method, timeout=30, **params):
        number = self.next_number()
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        answer = self.take_answer(number, method, timeout, ProtocolError)
        if answer.get("type") == "error":
            raise ProtocolError(f"{method}: {answer.get('error')}: {answer.get('message')}")
        return answer.get("result", {})

    def events_of(self, method, context, since=0):
        with self.lock:
            return [event["params"] for event in self.events[since:]
                    if event["method"] == method and event["params"].get("source", {}).get("context") == context]

    def new_tab(self, width=500, height=400, scale=1, domains=None, mobile=False):
        """A window of its own in a user context of its own: no cache, storage or service worker shared with
        other tabs. A window rather than a tab of one window, so that it is never a background tab whose
        frames and timers wait. domains: ignored (every tab reports what console_errors needs); mobile:
        ignored, Firefox's protocol has no phone layout by the viewport meta."""
        user_context = self.call("browser.createUserContext")["userContext"]
        context = self.call("browsingContext.create", type="window", userContext=user_context)["context"]
        return Tab(self, context, user_context, width, height, scale)

    def close(self):
        # Firefox closes in half a second here; one that does not answer is killed.
        if self.socket:
            try:
                self.call("browser.close", timeout=3)
            except (ProtocolError, OSError):
                pass
            self.socket.close()
        if self.process:
            try:
                self.process.wait(3)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.sound:
            self.sound.stop()
        shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    """One page: commands to it, script in it, input to it and screenshots of it."""

    def __init__(self, browser, context, user_context, width, height, scale):
        self.browser = browser
        self.context = context
        self.user_context = user_context
        self.first_event = browser.event_count()
        self.fingers = 0
        # Touch actions arrive as touch events, and the pointer events Firefox makes of them have
        # pointerType "touch".
        self.delivers_touch = True
        self.set_viewport(width, height, scale)

    def call(self, method, timeout=30, **params):
        return self.browser.call(method, timeout=timeout, **params)

    def set_viewport(self, width, height, scale, mobile=False):
        """The screen the page is shown on; an open page sees a change as a window's resize or a move to a
        screen of another pixel ratio."""
        self.width, self.height, self.scale = width, height, scale
        self.call("browsingContext.setViewport", context=self.context, viewport={"width": width, "height": height},
                  devicePixelRatio=scale)

    def add_script(self, source):
        """Runs `source` in every document this tab opens from now on, before the page's own scripts."""
        self.call("script.addPreloadScript", functionDeclaration="() => {\n" + source + "\n}",
                  contexts=[self.context])

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def start_navigation(self, url):
        """Starts loading url; returns without waiting for its load event."""
        self.call("browsingContext.navigate", context=self.context, url=url, wait="none")

    def reload(self):
        self.call("browsingContext.reload", context=self.context, wait="complete")

    def evaluate(self, expression, timeout=30):
        """The value of a script expression (a promise is awaited), as JSON."""
        result = self.call("script.evaluate", timeout=timeout, expression=expression,
                           target={"context": self.context}, awaitPromise=True, resultOwnership="none",
                           userActivation=False)
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise ProtocolError(details.get("text") or str(to_python(details.get("exception", {"type": "null"}))))
        return to_python(result["result"])

    def wait_for(self, expression, timeout=10, interval=0.05):
        """Polls a script expression until it is truthy; its value."""
        return polling.wait_for(self.evaluate, expression, timeout, interval)

    def exposes(self, selector, role, name):
        """Whether the accessibility tree, which a screen reader reads, has the element `selector` finds with
        this role and name (the engine's role names: ARIA's "img" is an "image"). BiDi asks the tree for the
        nodes of a role and name, and gives no node's own."""
        def located(locator):
            nodes = self.call("browsingContext.locateNodes", context=self.context, locator=locator)["nodes"]
            return {node["sharedId"] for node in nodes}
        return bool(located({"type": "css", "value": selector})
                    & located({"type": "accessibility", "value": {"role": role, "name": name}}))

    def perform(self, *sources):
        self.call("input.performActions", context=self.context, actions=list(sources))

    def mouse(self, kind, x, y, button="left", held=False):
        """kind: "mouseMoved", "mousePressed" or "mouseReleased", at CSS pixels of the viewport. The button
        stays down from a press to its release, so a move between them (held=True) drags. Fractions are
        rounded to a whole CSS pixel (whole_pixel)."""
        actions = [self.move_to(x, y)]
        if kind == "mousePressed":
            actions.append({"type": "pointerDown", "button": BUTTONS[button]})
        elif kind == "mouseReleased":
            actions.append({"type": "pointerUp", "button": BUTTONS[button]})
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions})

    def clicks(self, points):
        """A left click at each point in turn (CSS pixels of the viewport, rounded as the mouse's are), the
        mouse moving there first: one chain of actions."""
        actions = [action for x, y in points for action in
                   (self.move_to(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0})]
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions})

    @staticmethod
    def heap_after_garbage():
        """None: WebDriver BiDi tells no page's heap."""
        return None

    def touch(self, kind, points):
        """kind: "touchStart", "touchMove" or "touchEnd"; points: the fingers' (x, y), none for the end. Each
        finger is a touch pointer of its own; their actions of one call happen together. Fractions are rounded
        as the mouse's are."""
        sources = []
        if kind == "touchEnd":
            for finger in range(len(points), self.fingers):
                sources.append(self.finger(finger, [{"type": "pointerUp", "button": 0}]))
            self.fingers = min(self.fingers, len(points))
        for finger, (x, y) in enumerate(points):
            actions = [self.move_to(x, y)]
            if kind == "touchStart" and finger >= self.fingers:
                actions.append({"type": "pointerDown", "button": 0})
            sources.append(self.finger(finger, actions))
        if kind == "touchStart":
            self.fingers = max(self.fingers, len(points))
        if sources:
            self.perform(*sources)

    def move_to(self, x, y):
        """A move to the point, or to the viewport's pixel nearest to it: WebDriver moves no pointer out of
        the viewport, and the page sees a pointer that left the window last where it left."""
        return {"type": "pointerMove", "x": min(max(whole_pixel(x), 0), self.width - 1),
                "y": min(max(whole_pixel(y), 0), self.height - 1), "origin": "viewport"}

    @staticmethod
    def finger(number, actions):
        return {"type": "pointer", "id": f"finger{number}", "parameters": {"pointerType": "touch"}, "actions": actions}

    def capture(self, clip):
        params = {"context": self.context, "origin": "viewport", "format": {"type": "image/png"}}
        if clip:
            x, y, width, height = clip
            params["clip"] = {"type": "box", "x": x, "y": y, "width": width, "height": height}
        return base64.b64decode(self.call("browsingContext.captureScreenshot", **params)["data"])

    def screenshot(self, clip=None):
        """A png.Image of the viewport, or of clip (x, y, width, height in CSS pixels), in device pixels."""
        return png.decode(self.capture(clip))

    def save_screenshot(self, path, clip=None):
        with open(path, "wb") as out:
            out.write(self.capture(clip))

    def go_back(self):
        """Goes back a page in the tab's history; returns once the page is there."""
        self.call("browsingContext.traverseHistory", context=self.context, delta=-1)

    def put_behind(self, what):
        """Puts another tab of the page's window (what="tab": the page is hidden and loses the focus) or
        another window (what="window": the page loses the focus and still shows) in front of the page; True
        once asked."""
        if what == "tab":
            self.in_front = self.call("browsingContext.create", type="tab", referenceContext=self.context,
                                      userContext=self.user_context, background=False)["context"]
        else:
            self.in_front = self.call("browsingContext.create", type="window",
                                      userContext=self.user_context)["context"]
            self.call("browsingContext.activate", context=self.in_front)
        return True

    def bring_back(self):
        """Closes what put_behind put in front of the page, and brings the page to the front again."""
        self.call("browsingContext.close", context=self.in_front)
        self.call("browsingContext.activate", context=self.context)

    def console_errors(self):
        """Every uncaught exception, unhandled rejection, console.error and failed console.assert of the
        tab's pages, as text."""
        return [entry["text"] for entry in self.browser.events_of("log.entryAdded", self.context, self.first_event)
                if entry["level"] == "error"]

    def close(self):
        self.call("browsingContext.close", context=self.context)
        self.call("browser.removeUserContext", userContext=self.user_context)
