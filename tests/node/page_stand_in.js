// A stand-in for the browser page under node: the board's canvas with a 2D context that records what is
// drawn and measures text with a fixed metric (in ems: narrow letters 0.25, wide ones 0.9, the rest 0.55),
// giving its width alone, as the oldest browsers the page supports do; the document (title, body,
// elements), the window's pixel ratio, animation frames and timers, and Web Audio. Tests read and drive it
// through Module.page.
(() => {
  function fontPixels(font) {
    const match = /([0-9.]+)px/.exec(font || "");
    return match ? parseFloat(match[1]) : 10;
  }

  function advance(character) {
    if ("iIlj.,:;'! ".includes(character)) return 0.25;
    if ("WMmw".includes(character)) return 0.9;
    return 0.55;
  }

  class Element {
    constructor(tag) {
      this.tagName = tag.toUpperCase();
      this.children = [];
      this.attributes = {};
      this.listeners = {};
      this.style = {};
      this.textContent = "";
      this.parent = null;
    }
    setAttribute(name, value) { this.attributes[name] = String(value); }
    getAttribute(name) { return this.attributes[name]; }
    addEventListener(type, listener) { (this.listeners[type] = this.listeners[type] || []).push(listener); }
    dispatch(type, event) { for (const listener of this.listeners[type] || []) listener(event); }
    append(...children) { for (const child of children) this.appendChild(child); }
    appendChild(child) { child.parent = this; this.children.push(child); return child; }
    remove() {
      if (this.parent) this.parent.children = this.parent.children.filter((child) => child !== this);
      this.parent = null;
    }
    focus() {}
  }

  class Context2D {
    constructor(canvas) {
      this.canvas = canvas;
      this.font = "10px sans-serif";
      this.fillStyle = "#000000";
      this.textBaseline = "alphabetic";
      this.operations = [];
    }
    measureText(text) {
      const size = fontPixels(this.font);
      const width = [...text].reduce((sum, character) => sum + advance(character), 0) * size;
      return { width };
    }
    fillRect(x, y, width, height) { this.operations.push({ op: "fillRect", x, y, width, height, style: this.fillStyle }); }
    fillText(text, x, y) { this.operations.push({ op: "fillText", text, x, y, font: this.font, style: this.fillStyle }); }
    save() {}
    restore() {}
    beginPath() {}
    rect(x, y, width, height) { this.operations.push({ op: "clip", x, y, width, height }); }
    clip() {}
  }

  class Canvas extends Element {
    constructor() {
      super("canvas");
      this.width = 300;
      this.height = 150;
      this.context = new Context2D(this);
      this.captured = null;
    }
    getContext() { return this.context; }
    getBoundingClientRect() {
      // The box as the page lays it out: its CSS size, moved and scaled by its transform.
      const [left, top, scale] = (/translate\(([-0-9.]+)px, ([-0-9.]+)px\) scale\(([0-9.]+)\)/
        .exec(this.style.transform || "") || [null, 0, 0, 1]).slice(1).map(Number);
      return { left, top, width: (parseFloat(this.style.width) || this.width) * scale,
               height: (parseFloat(this.style.height) || this.height) * scale };
    }
    setPointerCapture(id) { this.captured = id; }
    // The capture ends when asked, or with the release or cancel of its pointer, as browsers end it.
    releasePointerCapture(id) {
      if (this.captured !== id) return;
      this.captured = null;
      this.dispatch("lostpointercapture", { pointerId: id });
    }
  }

  const frames = [];
  // Timers run when the test says, in the order they are due.
  const timers = [];
  let nextTimer = 1;
  globalThis.setTimeout = (callback, delay) => {
    timers.push({ id: nextTimer, callback, delay: delay || 0 });
    return nextTimer++;
  };
  globalThis.clearTimeout = (id) => {
    const at = timers.findIndex((timer) => timer.id === id);
    if (at >= 0) timers.splice(at, 1);
  };
  globalThis.window = new Element("window");
  window.devicePixelRatio = 1;
  globalThis.requestAnimationFrame = (callback) => { frames.push(callback); return frames.length; };
  // The viewport is the tests' form's size (200 x 100), with no margin: the form is shown at its design size.
  const viewport = { clientWidth: 200, clientHeight: 100 };
  // The page's own notice that the words cannot be spoken, hidden, with its button.
  const notice = new Element("p");
  notice.hidden = true;
  const pageElements = { "kordevan-notice": notice, "kordevan-notice-ok": new Element("button") };
  globalThis.document = new Element("document");
  Object.assign(document, { title: "", body: new Element("body"), documentElement: viewport,
                            visibilityState: "visible", createElement: (tag) => new Element(tag),
                            getElementById: (id) => pageElements[id] || null });
  globalThis.getComputedStyle = () => ({ paddingLeft: "0px", paddingTop: "0px", paddingRight: "0px",
                                          paddingBottom: "0px" });
  // Media queries on the pixel ratio, which change as it does.
  const ratioQueries = [];
  globalThis.matchMedia = (query) => {
    const list = new Element("media-query-list");
    list.ratio = parseFloat(/resolution: ([0-9.]+)dppx/.exec(query)[1]);
    list.removeEventListener = (type, listener) => {
      list.listeners[type] = (list.listeners[type] || []).filter((other) => other !== listener);
    };
    ratioQueries.push(list);
    return list;
  };

  // Web Audio: records the sources started and stopped and the buffers made.
  const audio = { contexts: [], buffers: [], sources: [] };
  class AudioParam {
    constructor() { this.value = 1; this.ramps = []; }
    setValueAtTime(value, time) { this.value = value; this.ramps.push({ value, time }); }
    linearRampToValueAtTime(value, time) { this.ramps.push({ value, time }); }
  }
  class Node { connect(target) { this.target = target; } disconnect() { this.target = null; } }
  class AudioContext {
    constructor() {
      this.state = "running";
      this.currentTime = 0;
      this.destination = new Node();
      audio.contexts.push(this);
    }
    resume() { this.state = "running"; return Promise.resolve(); }
    suspend() { this.state = "suspended"; return Promise.resolve(); }
    // Throws as Web Audio does for a buffer no engine need make: no frames, no channels or too many, or a
    // rate outside the least range every engine takes.
    createBuffer(channels, length, sampleRate) {
      if (!(length >= 1 && channels >= 1 && channels <= 32 && sampleRate >= 8000 && sampleRate <= 96000)) {
        throw new Error("NotSupportedError: createBuffer(" + [channels, length, sampleRate].join(", ") + ")");
      }
      const data = Array.from({ length: channels }, () => new Float32Array(length));
      const buffer = { numberOfChannels: channels, length, sampleRate, getChannelData: (channel) => data[channel] };
      audio.buffers.push(buffer);
      return buffer;
    }
    createGain() { const gain = new Node(); gain.gain = new AudioParam(); return gain; }
    createBufferSource() {
      const source = new Node();
      source.started = false;
      source.stoppedAt = null;
      source.start = () => { source.started = true; };
      source.stop = (when) => { source.stoppedAt = when || 0; };
      source.end = () => { if (source.onended) source.onended(); };
      audio.sources.push(source);
      return source;
    }
  }
  globalThis.AudioContext = AudioContext;

  // What the program writes to its standard error, as the page's console would have it; node shows it too.
  const errors = [];
  Module["printErr"] = (text) => {
    errors.push(text);
    process.stderr.write(text + "\n");
  };

  const canvas = new Canvas();
  Module["canvas"] = canvas;
  let primaryDown = false;
  Module["page"] = {
    canvas,
    errors,
    frames,
    timers,
    audio,
    // Runs the animation frames asked for so far.
    runFrames() {
      const due = frames.splice(0, frames.length);
      for (const callback of due) callback(0);
      return due.length;
    },
    // Runs the timers due so far, the soonest first; how many ran.
    runTimers() {
      const due = timers.splice(0, timers.length).sort((a, b) => a.delay - b.delay);
      for (const timer of due) timer.callback();
      return due.length;
    },
    // The window resized to a viewport of width x height CSS pixels.
    resize(width, height) {
      viewport.clientWidth = width;
      viewport.clientHeight = height;
      window.dispatch("resize", {});
    },
    // The window moved to a screen of another pixel ratio: the query on the old one stops matching.
    movePixelRatio(ratio) {
      const before = window.devicePixelRatio;
      window.devicePixelRatio = ratio;
      for (const list of ratioQueries.filter((query) => query.ratio === before)) list.dispatch("change", {});
    },
    // A pointer event of pointer 1. Unless told, a move changes no button (button -1) and a press or a
    // release is the primary button's, with the buttons held after it: the primary alone from its press to
    // its release.
    pointer(type, x, y, options = {}) {
      const button = options.button ?? (type === "pointermove" ? -1 : 0);
      if (type !== "pointermove") primaryDown = type === "pointerdown";
      const buttons = options.buttons ?? (primaryDown ? 1 : 0);
      canvas.dispatch(type, {
        clientX: x, clientY: y, button, buttons, pointerType: options.pointerType ?? "mouse",
        pointerId: 1, timeStamp: options.time ?? 0, preventDefault() {},
      });
      if (type === "pointerup" || type === "pointercancel") canvas.releasePointerCapture(1);
    },
    // The page hidden (another tab in front, the phone locked) or shown again.
    setVisibility(state) {
      document.visibilityState = state;
      document.dispatch("visibilitychange", {});
    },
  };
})();
