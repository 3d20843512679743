"""WebKitGTK (Safari's engine family): Debian's MiniBrowser, driven by WebKitWebDriver, in a virtual X server.

Debian's WebKitWebDriver (2.50) speaks classic WebDriver only: a session asking for WebDriver BiDi
(webSocketUrl: true) is refused ("Failed to match capabilities"). Classic WebDriver can neither run a script
before a page's own nor hear its console, so each tab also speaks the Web Inspector's protocol to its page:
Page.setBootstrapScript runs the tab's scripts first in every document the page opens, whoever serves it (a
service worker with the server gone too), as the inspector's own bootstrap script does; Console.messageAdded
reports every console.error, failed console.assert, uncaught exception, unhandled rejection and failed load;
Page.loadEventFired says when a load ends. The browser serves that protocol on a WebSocket when started with
WEBKIT_INSPECTOR_HTTP_SERVER, and then listens for WebKitWebDriver on a port of its own choosing: so the tab
starts the browser itself, reads that port from the kernel's table of the browser's listening sockets, and
points a driver of its own there (--target). WebDriver does the rest: script (a few milliseconds a call,
where the inspector's relay takes some 45), input (its actions become real GTK events: trusted pointer
events) and screenshots. Its sessions wait for no load (pageLoadStrategy "none"), since a test may hold one
back for ever.

MiniBrowser's automation mode always keeps its website data in memory, so a tab, a browser of its own, is as
fresh as a new browser context; nor is there an HTTP cache beyond each web process's own memory cache (a
service worker's fetch with cache "only-if-cached" misses what the page loaded). The X server and the sound
server are the WebKit object's, shared by its tabs."""

import base64
import glob
import json
import math
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request
import zlib

import png
from exchange import BrowserError, Exchange
import polling
from lifetime import end_with_parent
from sound_server import SoundServer
from websocket_client import ConnectionClosed, WebSocket

# The virtual screen: room for the largest viewport the tests ask for (1920 x 1080) at ratio 2.
SCREEN = (3840, 2400)
# A GTK theme that draws MiniBrowser's toolbar as small as it goes, since the window is no narrower than its
# toolbar (447 CSS pixels with Debian's theme; 290 with this one, narrower than a phone's 320). The page's own
# pixels are WebKit's, whatever GTK's theme.
THEME = "* { min-width: 0; min-height: 0; margin: 0; padding: 0; border-width: 0; font-size: 1px; }\n"
BUTTONS = {"left": 0, "middle": 1, "right": 2}
# The key under which WebDriver names an element it found.
WEB_ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
VIEWPORT = "[document.documentElement.clientWidth, document.documentElement.clientHeight]"


class WebKitError(BrowserError):
    pass


def find_minibrowser():
    """Debian puts it among WebKitGTK's own programs, in the architecture's library folder."""
    for path in sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser") + glob.glob("/usr/libexec/*/MiniBrowser")
                       + glob.glob("/usr/libexec/MiniBrowser"), reverse=True):
        if os.access(path, os.X_OK):
            return path
    raise FileNotFoundError("no MiniBrowser (Debian: apt-get install libwebkit2gtk-4.1-0)")


def find_driver():
    path = shutil.which("WebKitWebDriver")
    if not path:
        raise FileNotFoundError("no WebKitWebDriver on PATH (Debian: apt-get install webkit2gtk-driver)")
    return path


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class PortTaken(Exception):
    """A port asked of the kernel as free was bound by another program first."""


def taken(port):
    """Whether some program listens on the port."""
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


def listening_ports(pid):
    """The TCP ports that process `pid` listens on: its sockets' inodes looked up in the kernel's tables."""
    inodes = set()
    for descriptor in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{descriptor}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    ports = set()
    for table in ("tcp", "tcp6"):
        with open(f"/proc/{pid}/net/{table}") as lines:
            for line in list(lines)[1:]:
                fields = line.split()
                if fields[3] == "0A" and fields[9] in inodes:  # 0A: listening
                    ports.add(int(fields[1].rsplit(":", 1)[1], 16))
    return ports


def wait_until(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what} after {timeout} s")
        time.sleep(0.02)


def start_process(command, **options):
    return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=end_with_parent, **options)


def stop_process(process, timeout=3):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def encode_png(image):
    """A png.Image as a PNG file, unfiltered."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2 if image.channels == 3 else 6, 0, 0, 0)
    raw = b"".join(b"\0" + bytes(row) for row in image.rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


class WebKit:
    """The virtual X server and the sound server that the tabs share; every tab is a browser of its own."""

    def __init__(self, executable=None):
        """executable: MiniBrowser, or WebKitWebDriver (then MiniBrowser is Debian's)."""
        if executable and os.path.basename(executable) == "WebKitWebDriver":
            self.driver_path, executable = executable, None
        else:
            self.driver_path = find_driver()
        self.browser_path = executable or find_minibrowser()
        self.profile = tempfile.mkdtemp(prefix="kordevan-webkit-")
        theme = os.path.join(self.profile, "share", "themes", "KordevanTests", "gtk-3.0")
        os.makedirs(theme)
        with open(os.path.join(theme, "gtk.css"), "w") as css:
            css.write(THEME)
        self.xvfb = self.sound = None
        self.tabs = []
        # What a window takes beyond its viewport (the toolbar), in CSS pixels, at each pixel ratio.
        self.window_extra = {}
        try:
            self.display = self.start_xvfb()
            self.sound = SoundServer()
        except Exception:
            self.close()
            raise

    def start_xvfb(self):
        """On a display number that the server picks among the free ones (-displayfd), so that two runs at
        once never race for one."""
        read, write = os.pipe()
        try:
            self.xvfb = start_process(["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp",
                                       "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24"], pass_fds=(write,))
        finally:
            os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start (Debian: apt-get install xvfb)")
        return f":{number}"

    def environment(self, home, scale):
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith(("WEBKIT_", "PULSE_", "GDK_", "GTK_", "WAYLAND_"))}
        environment.update(self.sound.environment)
        environment.update(
            DISPLAY=self.display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
            XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
            XDG_RUNTIME_DIR=home,
            # No session bus: nothing outside the tab (a portal, a desktop's settings) is asked anything.
            DBUS_SESSION_BUS_ADDRESS="disabled:", GDK_BACKEND="x11", GDK_SCALE=str(scale),
            GTK_THEME="KordevanTests", XDG_DATA_DIRS=os.pathsep.join(
                [os.path.join(self.profile, "share"), os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"]),
            # GStreamer's plugins are looked over once for all the tabs.
            GST_REGISTRY=os.path.join(self.profile, "gstreamer-registry.bin"))
        return environment

    def new_tab(self, width=500, height=400, scale=1, domains=None, mobile=False):
        """A browser of its own, at `scale` device pixels a CSS pixel: GTK draws at a whole number of device
        pixels a pixel (GDK_SCALE), for the browser's life. mobile is not emulated: the page is laid out as on
        a desktop, with a mouse (WebKitGTK has no viewport meta and no touch screen here)."""
        if scale != int(scale) or scale < 1:
            raise ValueError(f"WebKitGTK draws at whole pixel ratios only, not {scale}")
        tab = Tab(self, width, height, int(scale))
        self.tabs.append(tab)
        return tab

    def close(self):
        for tab in list(self.tabs):
            tab.close()
        if self.sound:
            self.sound.stop()
        if self.xvfb:
            stop_process(self.xvfb)
        shutil.rmtree(self.profile, ignore_errors=True)


class Inspector(Exchange):
    """The Web Inspector's protocol to one page. Its commands go to the page's current target: a page that
    moves to another web process (a cross-site navigation) gets a new target, which waits, paused, until
    `set_up` has given it what the tab's targets have (the scripts, the console)."""

    def __init__(self, url, set_up):
        super().__init__()
        self.socket = WebSocket(url)
        self.set_up = set_up
        self.target = None
        threading.Thread(target=self.read_messages, daemon=True).start()
        self.send("Target.setPauseOnStart", pauseOnStart=True)

    def read_messages(self):
        try:
            while True:
                message = json.loads(self.socket.receive())
                method, params = message.get("method"), message.get("params", {})
                if method == "Target.dispatchMessageFromTarget":
                    self.received(json.loads(params["message"]), params["targetId"])
                elif method == "Target.targetCreated" and params["targetInfo"].get("type") == "page":
                    # Its set-up waits for answers, which this thread reads.
                    threading.Thread(target=self.adopt, args=(params["targetInfo"],), daemon=True).start()
                elif method == "Target.didCommitProvisionalTarget":
                    with self.lock:
                        self.target = params["newTargetId"]
                        self.lock.notify_all()
        except (ConnectionClosed, OSError, ValueError):
            pass
        self.connection_closed()

    def received(self, message, target):
        self.arrived(message, "id" in message)

    def adopt(self, info):
        target = info["targetId"]
        try:
            self.set_up(self, target)
        except WebKitError:
            return  # a target gone before it was set up
        finally:
            if info.get("isPaused"):
                self.send("Target.resume", targetId=target)
        with self.lock:
            if self.target is None:
                self.target = target
            self.lock.notify_all()

    def wait_for_target(self, timeout=10):
        with self.lock:
            if not self.lock.wait_for(lambda: self.target or self.closed, timeout) or not self.target:
                raise WebKitError("the inspector offered no page")

    def send(self, method, **params):
        number = self.next_number()
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))

    def call(self, method, target=None, timeout=30, **params):
        """A command to the page's target (or to `target`); its result."""
        number = self.next_number()
        with self.lock:
            target = target or self.target
        self.send("Target.sendMessageToTarget", targetId=target,
                  message=json.dumps({"id": number, "method": method, "params": params}))
        answer = self.take_answer(number, method, timeout, WebKitError)
        if "error" in answer:
            raise WebKitError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def wait_for_event(self, method, since, timeout):
        with self.lock:
            if not self.lock.wait_for(lambda: any(event["method"] == method for event in self.events[since:]),
                                      timeout):
                raise TimeoutError(f"no {method} in {timeout} s")

    def events_of(self, methods):
        with self.lock:
            return [event for event in self.events if event["method"] in methods]

    def close(self):
        self.socket.close()


class Tab:
    """One page, in a browser of its own."""

    def __init__(self, webkit, width, height, scale):
        self.webkit = webkit
        self.scale = scale
        # WebKitGTK takes WebDriver's touch pointers, but the page sees them as a mouse (pointerType "mouse").
        self.delivers_touch = False
        # An automated MiniBrowser keeps its website data in memory, with no HTTP cache: what the page loaded
        # itself, its service worker can only fetch again.
        self.http_cache = False
        self.fingers = 0
        self.mouse_at = None
        self.scripts = []
        self.home = tempfile.mkdtemp(prefix="tab-", dir=webkit.profile)
        self.browser = self.driver = self.inspector = self.session = None
        try:
            self.start()
            self.set_viewport(width, height)
        except Exception:
            self.close()
            raise

    def start(self, tries=3):
        """MiniBrowser and its driver, on ports the kernel said were free. Another program (a test run beside
        this one) may take such a port before they bind it: then they start again on new ones."""
        for _ in range(tries):
            try:
                return self.start_on_free_ports()
            except PortTaken as taken:
                print(f"webkit: {taken}; starting again on other ports", file=sys.stderr)
                for process in (self.driver, self.browser):
                    if process:
                        stop_process(process)
                self.browser = self.driver = None
        raise WebKitError(f"MiniBrowser and its driver found no free ports in {tries} tries")

    def start_on_free_ports(self):
        inspector_port = free_port()
        environment = self.webkit.environment(self.home, self.scale)
        environment["WEBKIT_INSPECTOR_HTTP_SERVER"] = f"127.0.0.1:{inspector_port}"
        self.browser = start_process([self.webkit.browser_path, "--automation"], env=environment)

        # The inspector's own web server on the port asked for, and the inspector on one of its choosing.
        def listening():
            if self.browser.poll() is not None:
                raise WebKitError(f"MiniBrowser exited ({self.browser.returncode})")
            ports = listening_ports(self.browser.pid)
            if inspector_port in ports:
                return len(ports) >= 2 and ports
            if taken(inspector_port) and inspector_port not in listening_ports(self.browser.pid):
                raise PortTaken(f"the inspector's port {inspector_port} was taken")
            return None
        ports = wait_until(listening, 20, "MiniBrowser is not listening")
        self.driver_port = free_port()
        automation = (ports - {inspector_port}).pop()
        self.driver = start_process([self.webkit.driver_path, f"--port={self.driver_port}",
                                     f"--target=127.0.0.1:{automation}"], env=environment)

        def answering():
            if self.driver.poll() is not None:
                if taken(self.driver_port):
                    raise PortTaken(f"the driver's port {self.driver_port} was taken")
                raise WebKitError(f"WebKitWebDriver exited ({self.driver.returncode})")
            return self.driver_ready()
        wait_until(answering, 10, "WebKitWebDriver is not answering")
        self.session = self.webdriver("POST", "/session", {"capabilities": {"alwaysMatch": {
            "pageLoadStrategy": "none", "timeouts": {"script": None}}}}, in_session=False)["sessionId"]
        # The session's page is the browser's first inspectable target: seen to be by a mark set through
        # WebDriver and read through the inspector.
        self.inspector = Inspector(f"ws://127.0.0.1:{inspector_port}/socket/1/1/WebPage", self.set_up_target)
        self.inspector.wait_for_target()
        mark = f"kordevan-{os.getpid()}-{time.monotonic_ns()}"
        self.webdriver("POST", "/execute/sync", {"script": f"window['{mark}'] = true;", "args": []})
        seen = self.inspector.call("Runtime.evaluate", returnByValue=True, expression=f"(() => {{ const seen ="
                                   f" window['{mark}'] === true; delete window['{mark}']; return seen; }})()")
        if seen["result"].get("value") is not True:
            raise WebKitError("the inspector's page is not the WebDriver session's")

    def set_up_target(self, inspector, target):
        inspector.call("Page.enable", target=target)
        inspector.call("Console.enable", target=target)
        if self.scripts:
            inspector.call("Page.setBootstrapScript", target=target, source=self.bootstrap())

    def bootstrap(self):
        return "\n;\n".join(self.scripts)

    def driver_ready(self):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.driver_port}/status", timeout=1):
                return True
        except OSError:
            return False

    def webdriver(self, method, path, body=None, in_session=True, timeout=60):
        """A WebDriver command's value."""
        if in_session:
            path = f"/session/{self.session}{path}"
        data = json.dumps(body if body is not None else {}).encode() if method == "POST" else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.driver_port}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            try:
                value = json.loads(error.read())["value"]
                message = f"{value.get('error')}: {value.get('message')}"
            except (ValueError, KeyError, AttributeError):
                message = str(error)
            raise WebKitError(f"{method} {path}: {message}") from None

    def set_viewport(self, width, height, scale=None):
        """The viewport becomes width x height CSS pixels: the window is sized, and corrected by what the page
        reports (the toolbar takes its own height, the same in every tab, so it is learnt once). The pixel
        ratio is the browser's for its life."""
        if scale is not None and scale != self.scale:
            raise NotImplementedError(f"WebKitGTK cannot change a running browser's pixel ratio ({self.scale} to"
                                      f" {scale}): open a tab at the new ratio")
        known = self.scale in self.webkit.window_extra
        extra_width, extra_height = self.webkit.window_extra.get(self.scale, (0, 0))
        seen = None
        for _ in range(4):
            window = (width + extra_width, height + extra_height)
            seen = self.resize_window(*window, expected=(width, height) if known else None)
            if seen == [width, height]:
                self.webkit.window_extra[self.scale] = (extra_width, extra_height)
                self.viewport = (width, height)
                return
            extra_width, extra_height = window[0] - seen[0], window[1] - seen[1]
            known = True  # worked out from the new window's own viewport
        raise WebKitError(f"the viewport is {seen[0]} x {seen[1]}, not {width} x {height}")

    def resize_window(self, width, height, expected=None, timeout=20):
        """Sizes the window, and returns the viewport once the page has it from the window's new size: the
        resize lands after WebDriver has answered, and a viewport read before it is the old window's.
        `expected`: the viewport that window gives, where what the toolbar takes is known."""
        before = self.evaluate(VIEWPORT)
        rect = self.webdriver("GET", "/window/rect")
        changes = (rect["width"], rect["height"]) != (width, height)
        self.webdriver("POST", "/window/rect", {"width": width, "height": height})

        def landed():
            rect = self.webdriver("GET", "/window/rect")
            if (rect["width"], rect["height"]) != (width, height):
                return None
            seen = self.evaluate(VIEWPORT)
            if expected is not None:
                return seen if seen == list(expected) else None
            # Of the new window: inside it (the toolbar takes some of it), and no longer the old one's.
            if seen[0] > width or seen[1] > height or (changes and seen == before):
                return None
            return seen
        try:
            return wait_until(landed, timeout, "the window's resize never landed")
        except TimeoutError:
            rect = self.webdriver("GET", "/window/rect")
            raise WebKitError(f"the window is {rect['width']} x {rect['height']} with a viewport of"
                              f" {self.evaluate(VIEWPORT)}, not {width} x {height}: MiniBrowser's window goes no"
                              " narrower than its toolbar, 290 CSS pixels") from None

    def add_script(self, source):
        """Runs `source` in every document this tab opens from now on, before the page's own scripts."""
        self.scripts.append(source)
        self.inspector.call("Page.setBootstrapScript", source=self.bootstrap())

    def navigate(self, url):
        mark = self.inspector.event_count()
        self.start_navigation(url)
        self.inspector.wait_for_event("Page.loadEventFired", mark, 60)

    def start_navigation(self, url):
        """Starts loading url; returns without waiting for its load event."""
        self.webdriver("POST", "/url", {"url": url})

    def reload(self):
        mark = self.inspector.event_count()
        self.webdriver("POST", "/refresh")
        self.inspector.wait_for_event("Page.loadEventFired", mark, 60)

    def evaluate(self, expression, timeout=30):
        """The value of a script expression (a promise is awaited), as JSON. The expression is written into
        the function that WebDriver runs, so that no eval is needed (nor refused by a page's policy). The
        session has no script timeout, since WebKit would time each script with the page's own setTimeout,
        which the page (and its tests' hooks) would see: a script that never ends ends the tab's use."""
        script = ("const describe = (error) => error instanceof Error ? String(error) : `uncaught ${error}`;"
                  f" try {{ return Promise.resolve(({expression}\n)).then((value) => ({{value}}),"
                  " (error) => ({error: describe(error)})); } catch (error) { return {error: describe(error)}; }")
        try:
            result = self.webdriver("POST", "/execute/sync", {"script": script, "args": []}, timeout=timeout)
        except WebKitError as error:
            if "javascript error" not in str(error):
                raise
            # Not an expression (statements, say), which the function cannot hold: the inspector evaluates any
            # script, as the console does.
            return self.evaluate_script(expression, timeout)
        except TimeoutError:
            raise TimeoutError(f"no value in {timeout} s: {expression}") from None
        if "error" in result:
            raise WebKitError(result["error"])
        return result.get("value")

    def evaluate_script(self, source, timeout=30):
        """The completion value of a script, as JSON, through the inspector, which hands an object back by
        reference: its value is asked for, or the promise's once it settles."""
        call = self.inspector.call
        result = call("Runtime.evaluate", timeout=timeout, expression=source, objectGroup="kordevan",
                      returnByValue=False, emulateUserGesture=False)
        value = result["result"]
        if not result.get("wasThrown") and value.get("objectId"):
            if value.get("className") == "Promise":
                result = call("Runtime.awaitPromise", timeout=timeout, promiseObjectId=value["objectId"],
                              returnByValue=True)
            else:
                result = call("Runtime.callFunctionOn", timeout=timeout, objectId=value["objectId"],
                              functionDeclaration="function () { return this; }", returnByValue=True)
            call("Runtime.releaseObjectGroup", objectGroup="kordevan")
            value = result["result"]
        if result.get("wasThrown"):
            raise WebKitError(value.get("description") or str(value.get("value")))
        return value.get("value")

    def wait_for(self, expression, timeout=10, interval=0.05):
        """Polls a script expression until it is truthy; its value."""
        return polling.wait_for(self.evaluate, expression, timeout, interval)

    def exposes(self, selector, role, name):
        """Whether the accessibility tree, which a screen reader reads, has the element `selector` finds with
        this role and name (the engine's role names: ARIA's "img" is an "image")."""
        found = self.webdriver("POST", "/element", {"using": "css selector", "value": selector})
        element = f"/element/{found[WEB_ELEMENT]}"
        return (self.webdriver("GET", element + "/computedrole"),
                self.webdriver("GET", element + "/computedlabel")) == (role, name)

    def move_to(self, x, y):
        """WebDriver takes CSS pixels and WebKit truncates any fraction, so a point goes to the whole CSS
        pixel it lies in (at ratio 1, its device pixel; at 2, the pixel's first device pixel). WebDriver
        refuses a point off the viewport ("move target out of bounds"): it goes to the nearest pixel of the
        viewport's edge, so that a drag off the board still ends off it."""
        width, height = self.viewport
        return {"type": "pointerMove", "duration": 0, "origin": "viewport",
                "x": min(max(math.floor(x), 0), width - 1), "y": min(max(math.floor(y), 0), height - 1)}

    def mouse(self, kind, x, y, button="left", held=False):
        """kind: "mouseMoved", "mousePressed" or "mouseReleased", at CSS pixels of the viewport; a move with
        held=True drags with the left button down (WebDriver keeps a button's state from its press on)."""
        actions = self.moves_to(x, y, always=kind == "mouseMoved")
        if kind == "mousePressed":
            actions.append({"type": "pointerDown", "button": BUTTONS[button]})
        elif kind == "mouseReleased":
            actions.append({"type": "pointerUp", "button": BUTTONS[button]})
        self.webdriver("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions}]})

    def moves_to(self, x, y, always=False):
        """The mouse's move to the point, none if it is there already (unless `always`): a mouse that presses
        or lets go where it is does not move, and WebKit would dispatch a move to the same point as a movement
        (which the board takes as a new pointing)."""
        move = self.move_to(x, y)
        moved = always or (move["x"], move["y"]) != self.mouse_at
        self.mouse_at = (move["x"], move["y"])
        return [move] if moved else []

    def clicks(self, points):
        """A left click at each point in turn (CSS pixels of the viewport, as move_to places them), the mouse
        moving there first: one chain of actions."""
        actions = []
        for x, y in points:
            actions += self.moves_to(x, y) + [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        self.webdriver("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions}]})

    def heap_after_garbage(self):
        """The bytes the page's script heap holds once garbage is collected, as the inspector's heap snapshot
        counts them: the sum of its cells' sizes (each cell four numbers, the size the second). The least of
        two collections, as one figure now and then comes out megabytes above the others around it (12 MB
        once, where the same clicks left none in other runs)."""
        return min(self.heap_snapshot_size() for _ in range(2))

    def heap_snapshot_size(self):
        self.inspector.call("Heap.gc")
        snapshot = json.loads(self.inspector.call("Heap.snapshot", timeout=120)["snapshotData"])
        if snapshot.get("version") != 3:
            raise WebKitError(f"a heap snapshot of version {snapshot.get('version')}, not 3")
        return sum(snapshot["nodes"][1::4])

    def touch(self, kind, points):
        """kind: "touchStart", "touchMove" or "touchEnd"; points: the fingers' (x, y), none for the end. Each
        finger is a WebDriver touch pointer of its own (which the page sees as a mouse: delivers_touch)."""
        if kind == "touchStart":
            self.fingers = len(points)
        sources = []
        for finger in range(self.fingers):
            if kind == "touchEnd":
                actions = [{"type": "pointerUp", "button": 0}]
            else:
                actions = [self.move_to(*points[finger])]
                if kind == "touchStart":
                    actions.append({"type": "pointerDown", "button": 0})
            sources.append({"type": "pointer", "id": f"finger{finger}", "parameters": {"pointerType": "touch"},
                            "actions": actions})
        if kind == "touchEnd":
            self.fingers = 0
        self.webdriver("POST", "/actions", {"actions": sources})

    def screenshot(self, clip=None):
        """A png.Image of the viewport, or of clip (x, y, width, height in CSS pixels, widened to whole device
        pixels), in device pixels: WebDriver's screenshot is the viewport's, pixel for pixel, without the
        window's toolbar or a scrollbar."""
        image = png.decode(base64.b64decode(self.webdriver("GET", "/screenshot")))
        if not clip:
            return image
        x, y, width, height = clip
        left, top = max(math.floor(x * self.scale), 0), max(math.floor(y * self.scale), 0)
        right = min(math.ceil((x + width) * self.scale), image.width)
        bottom = min(math.ceil((y + height) * self.scale), image.height)
        return image.crop(left, top, right - left, bottom - top)

    def save_screenshot(self, path, clip=None):
        if clip:
            data = encode_png(self.screenshot(clip))
        else:
            data = base64.b64decode(self.webdriver("GET", "/screenshot"))
        with open(path, "wb") as out:
            out.write(data)

    def go_back(self):
        """Goes back a page in the tab's history; returns once the page is there (the session waits for no
        load, and a page restored from the back/forward cache fires none)."""
        left = self.evaluate("location.href")
        self.webdriver("POST", "/back")

        def arrived():
            # The address first, which runs no script: a script sent while the page leaving is being put
            # into the cache can wait for ever.
            try:
                if self.webdriver("GET", "/url", timeout=5) == left:
                    return False
                return self.evaluate("document.readyState === 'complete' && location.href", timeout=5) not in (False, left)
            except (WebKitError, TimeoutError):
                return False  # between the two documents
        wait_until(arrived, 30, "the page before did not come back")

    def put_behind(self, what):
        """Hides the page as another application put in front of it does (what="tab"): its window is
        minimised; True once asked. The virtual X server has no window manager to give another window the
        focus, so the page never has it to lose (what="window"): False."""
        if what != "tab":
            return False
        self.webdriver("POST", "/window/minimize")
        return True

    def bring_back(self):
        """Restores the window put_behind minimised, at the viewport it had."""
        self.set_viewport(*self.viewport)

    def console_errors(self):
        """Every uncaught exception, unhandled rejection, console.error, failed console.assert and failed load
        of the tab's pages, as text (a message repeated is counted as often as it came)."""
        errors, last_was_error = [], False
        for event in self.inspector.events_of(("Console.messageAdded", "Console.messageRepeatCountUpdated")):
            if event["method"] == "Console.messageAdded":
                message = event["params"]["message"]
                last_was_error = message["level"] == "error"
                if last_was_error:
                    errors.append(self.describe(message))
            elif last_was_error:
                errors.append(errors[-1])
        return errors

    @staticmethod
    def describe(message):
        """A console message as text: a console call's arguments (the inspector's text is the first one's
        only), or what went wrong and, for a failed load, where."""
        if message.get("source") == "console-api" and message.get("parameters"):
            text = " ".join(str(part["value"]) if "value" in part else part.get("description", part["type"])
                            for part in message["parameters"])
        else:
            text = message["text"]
        if message.get("source") == "network" and message.get("url"):
            text += f" {message['url']}"
        return f"{message['source']}: {text}"

    def close(self):
        if self in self.webkit.tabs:
            self.webkit.tabs.remove(self)
        if self.inspector:
            self.inspector.close()
        if self.session:
            try:
                self.webdriver("DELETE", "", timeout=5)
            except (WebKitError, OSError):
                pass
            self.session = None
        for process in (self.driver, self.browser):
            if process:
                stop_process(process)
        shutil.rmtree(self.home, ignore_errors=True)
