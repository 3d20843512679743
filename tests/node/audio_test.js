// The page's sound (platform/web/audio.js) against a Web Audio whose suspend and resume take time, as in
// real browsers: a word asked for while the context is being put to sleep, is asleep, or was interrupted
// (an iPhone's call) still sounds, and a resume the browser refuses is handled.
//
//     node audio_test.js platform/web/audio.js
"use strict";

const assert = require("assert");
const fs = require("fs");
const vm = require("vm");

const [library] = process.argv.slice(2);

// A context whose state changes only when its suspend or resume is done, a few milliseconds after it is
// asked for, one after another in the order asked (the control queue of Web Audio); or, as some engines
// do, with a resume asked for while the state still says "running" (a suspend under way) doing nothing. A
// source sounds while the context runs: `heard` is how long each source has been sounding, in steps of the
// test's clock.
class SlowContext {
  constructor({ refuseResume = false, resumeWhileRunningDoesNothing = false } = {}) {
    this.resumeWhileRunningDoesNothing = resumeWhileRunningDoesNothing;
    this.state = "running";
    this.currentTime = 0;
    this.destination = {};
    this.queue = Promise.resolve();
    this.sources = [];
    this.refuseResume = refuseResume;
  }

  control(state, milliseconds) {
    const done = this.queue.then(() => new Promise((resolve, reject) => setTimeout(() => {
      if (state === "running" && this.refuseResume) {
        reject(new Error("NotAllowedError: no gesture"));
        return;
      }
      this.state = state;
      resolve();
    }, milliseconds)));
    this.queue = done.catch(() => {});
    return done;
  }
  suspend() { return this.control("suspended", 30); }
  resume() {
    if (this.resumeWhileRunningDoesNothing && this.state === "running") return Promise.resolve();
    return this.control("running", 20);
  }

  createBuffer(channels, length, sampleRate) {
    const data = new Float32Array(length);
    return { numberOfChannels: channels, length, sampleRate, getChannelData: () => data };
  }
  createGain() {
    return { gain: { setValueAtTime() {}, linearRampToValueAtTime() {} }, connect() {}, disconnect() {} };
  }
  createBufferSource() {
    const source = { heard: 0, stopped: false, started: false, connect() {}, onended: null };
    source.start = () => { source.started = true; };
    source.stop = () => { source.stopped = true; };
    this.sources.push(source);
    return source;
  }
  // The audio thread, once a millisecond: a started source sounds while the context runs.
  tick() {
    if (this.state !== "running") return;
    this.currentTime += 0.001;
    for (const source of this.sources) if (source.started && !source.stopped) source.heard++;
  }
}

// audio.js as emscripten links it: its library object's members become the program's functions.
function loadAudio(context) {
  const members = {};
  const sandbox = {
    mergeInto: (_, object) => Object.assign(members, object),
    LibraryManager: { library: {} },
    HEAPU8: new Uint8Array(64),
    setTimeout, clearTimeout, Promise,
    console: { warn: (...args) => sandbox.warnings.push(args.join(" ")) },
    warnings: [],
    navigator: {},
    AudioContext: function () { return context; },
    _kordevan_audio_unlocked: () => {},
  };
  vm.createContext(sandbox);
  vm.runInContext(fs.readFileSync(library, "utf8"), sandbox);
  sandbox.kordevanAudio = members.$kordevanAudio;
  for (const [name, value] of Object.entries(members)) if (typeof value === "function") sandbox[`_${name}`] = value;
  return sandbox;
}

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Runs the context's clock for `milliseconds`.
async function play(context, milliseconds) {
  for (let elapsed = 0; elapsed < milliseconds; elapsed += 5) {
    for (let step = 0; step < 5; step++) context.tick();
    await sleep(5);
  }
}

function word(page) {
  assert.strictEqual(page._kordevan_audio_play(0, 32, 1, 16, 22050, 3), true);
  return page.kordevanAudio.context.sources.at(-1);
}

// Within `milliseconds` of being asked for, the word sounds, and goes on sounding.
async function assertHeard(context, source, milliseconds, what) {
  await play(context, milliseconds);
  const heard = source.heard;
  await play(context, 20);
  assert(source.heard > heard, `${what}: the word is not heard (context ${context.state})`);
}

async function main() {
  const cases = {
    "a word while the context is being put to sleep": async (page, context) => {
      page.kordevanAudio.sleep();  // the page has been silent long enough
      assert.strictEqual(context.state, "running", "a suspend is not at once");
      await assertHeard(context, word(page), 150, "during the suspend");
    },
    "a word once the context sleeps": async (page, context) => {
      page.kordevanAudio.sleep();
      await play(context, 60);
      assert.strictEqual(context.state, "suspended");
      await assertHeard(context, word(page), 100, "asleep");
    },
    "a word after the browser interrupted the context": async (page, context) => {
      context.state = "interrupted";
      await assertHeard(context, word(page), 100, "interrupted");
    },
    "a word just after the context was woken, before the next suspend": async (page, context) => {
      page.kordevanAudio.sleep();
      await play(context, 60);
      const first = word(page);
      page.kordevanAudio.sleep();  // not while a word sounds
      await assertHeard(context, first, 100, "woken");
    },
  };
  for (const resumeWhileRunningDoesNothing of [false, true]) {
    for (const [name, run] of Object.entries(cases)) {
      const context = new SlowContext({ resumeWhileRunningDoesNothing });
      const page = loadAudio(context);
      page.kordevanAudio.unlock();
      await play(context, 10);
      await run(page, context);
      assert.deepStrictEqual(page.warnings, [], name);
    }
  }

  // The sleep waits for the page to be silent a while; a word in between keeps the context awake.
  {
    const context = new SlowContext();
    const page = loadAudio(context);
    page.kordevanAudio.unlock();
    const source = word(page);
    source.onended();
    assert.notStrictEqual(page.kordevanAudio.sleepTimer, null, "no sleep planned after the last word");
    word(page);
    assert.strictEqual(page.kordevanAudio.sleepTimer, null, "the sleep stays planned while a word sounds");
  }

  // A resume the browser refuses (no gesture yet) is caught and said, not left unhandled.
  {
    const context = new SlowContext({ refuseResume: true });
    context.state = "suspended";
    const page = loadAudio(context);
    page.kordevanAudio.unlock();
    await play(context, 60);
    assert.strictEqual(context.state, "suspended");
    assert.match(page.warnings.join("\n"), /did not let the sound start/);
  }

  // A context the browser closed (a page back from the back/forward cache) gives way to a new one, which
  // speaks the next word from the buffer made before.
  {
    const closed = new SlowContext();
    const page = loadAudio(closed);
    page.kordevanAudio.unlock();
    word(page);
    closed.state = "closed";
    const fresh = new SlowContext();
    page.AudioContext = function () { return fresh; };
    const buffers = page.kordevanAudio.buffers.size;
    const source = word(page);
    assert.strictEqual(page.kordevanAudio.context, fresh, "the closed context is kept");
    assert.strictEqual(page.kordevanAudio.buffers.size, buffers, "the clip's buffer was made again");
    await assertHeard(fresh, source, 50, "after the close");
  }

  // The page declares itself a player where the browser lets it (Safari's audio session).
  {
    const context = new SlowContext();
    const page = loadAudio(context);
    page.navigator.audioSession = { type: "auto" };
    page.kordevanAudio.unlock();
    assert.strictEqual(page.navigator.audioSession.type, "playback");
  }
  console.log(`the page's sound: ${Object.keys(cases).length + 4} cases`);
}

let unhandled = null;
process.on("unhandledRejection", (reason) => { unhandled = reason; });
main().then(() => {
  if (unhandled) throw unhandled;
}).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
