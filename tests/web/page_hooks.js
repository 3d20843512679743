// Watches the page from before its own scripts run: every sound source started or stopped, the audio graph
// tapped with an analyser where it reaches the speakers, every frame and timer asked for (not its own), and
// every paint.
(() => {
  const sounds = [];
  const sources = [];
  const analysers = [];
  const contexts = [];

  // What the speakers' analysers take in while sources sound, looked at every 20 ms and kept as each
  // source's loudest: a word is heard however late a test asks, after it has ended too.
  const sounding = new Set();
  let listening;
  const loudness = () => Math.max(0, ...analysers.map((analyser) => {
    const block = new Float32Array(analyser.fftSize);
    analyser.getFloatTimeDomainData(block);
    return Math.max(...block.map(Math.abs));
  }));
  const listen = () => {
    const now = loudness();
    for (const entry of sounding) entry.loudest = Math.max(entry.loudest, now);
  };

  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const buffer = this.buffer;
    const entry = {
      length: buffer ? buffer.length : null,
      sampleRate: buffer ? buffer.sampleRate : null,
      channels: buffer ? buffer.numberOfChannels : null,
      startedAt: performance.now(),
      stoppedAt: null,
      stopAhead: null,
      endedAt: null,
      loudest: 0,
    };
    sounds.push(entry);
    sources.push(this);
    sounding.add(entry);
    listening = listening || setRepeating(listen, 20);
    this.addEventListener("ended", () => {
      entry.endedAt = performance.now();
      listen();
      sounding.delete(entry);
      if (sounding.size > 0) return;
      clearRepeating(listening);
      listening = undefined;
    });
    this.kordevanTestEntry = entry;
    return start.apply(this, args);
  };

  const stop = AudioScheduledSourceNode.prototype.stop;
  AudioScheduledSourceNode.prototype.stop = function (...args) {
    const entry = this.kordevanTestEntry;
    if (entry && entry.stoppedAt === null) {
      entry.stoppedAt = performance.now();
      // How far ahead the stop was scheduled, in seconds of the context's clock.
      entry.stopAhead = Math.max(0, (args[0] || 0) - this.context.currentTime);
    }
    return stop.apply(this, args);
  };

  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      if (!contexts.includes(target.context)) contexts.push(target.context);
      const analyser = target.context.createAnalyser();
      connect.call(this, analyser);
      analysers.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };

  const frames = { requested: 0, pending: new Set() };
  const timers = { requested: 0, pending: new Set() };
  const requestFrame = window.requestAnimationFrame.bind(window);
  const cancelFrame = window.cancelAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    frames.requested++;
    const id = requestFrame((time) => { frames.pending.delete(id); callback(time); });
    frames.pending.add(id);
    return id;
  };
  window.cancelAnimationFrame = (id) => { frames.pending.delete(id); cancelFrame(id); };

  // Paints: the runs of script that fill on a 2D canvas, each counted once however much it fills.
  const paints = { count: 0, running: false };
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (...args) {
    if (!paints.running) {
      paints.count++;
      paints.running = true;
      queueMicrotask(() => { paints.running = false; });
    }
    return fillRect.apply(this, args);
  };

  const setTimer = window.setTimeout.bind(window);
  const clearTimer = window.clearTimeout.bind(window);
  window.setTimeout = (callback, delay, ...args) => {
    timers.requested++;
    const id = setTimer((...a) => {
      timers.pending.delete(id);
      if (typeof callback === "function") callback(...a);
    }, delay, ...args);
    timers.pending.add(id);
    return id;
  };
  window.clearTimeout = (id) => { timers.pending.delete(id); clearTimer(id); };
  const setRepeating = window.setInterval.bind(window);
  const clearRepeating = window.clearInterval.bind(window);
  window.setInterval = (callback, delay, ...args) => {
    timers.requested++;
    const id = setRepeating(callback, delay, ...args);
    timers.pending.add(id);
    return id;
  };
  window.clearInterval = (id) => { timers.pending.delete(id); clearRepeating(id); };

  window.kordevanTest = {
    sounds,
    contexts,
    // The samples of the n-th started source's buffer, as the 16-bit values they were made from.
    samples: (n) => Array.from(sources[n].buffer.getChannelData(0), (x) => Math.round(x * 32768)),
    // The largest magnitude the speakers took in while a source sounded: its entry's, or the loudest of all.
    loudest: () => Math.max(0, ...sounds.map((entry) => entry.loudest)),
    activity: () => ({
      frames: frames.requested, pendingFrames: frames.pending.size, paints: paints.count,
      timers: timers.requested, pendingTimers: timers.pending.size,
    }),
    // Waits for two frames of the page's own, so that a paint asked for by the last input has happened.
    settle: () => new Promise((done) => requestFrame(() => requestFrame(() => done(true)))),
  };
})();
