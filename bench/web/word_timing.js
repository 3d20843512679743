// Times a word from the pointer's release to its sound, from inside the page: every node that plays into a
// context's speakers also plays into one analyser of that context's own, and each release starts a poll,
// one message after another (a timer would be clamped to a few milliseconds and more), that notes when the
// first source started after it is rendered (the context's clock is past the source's start) and when the
// analyser sees its first sample that is not silence. A bench that makes many words it does not time sets
// kordevanWordTiming.paused meanwhile, so that they leave no records and start no polls.
(() => {
  const started = [];
  const analysers = new Map();
  const GIVE_UP_MILLISECONDS = 5000;

  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      let analyser = analysers.get(target.context);
      if (!analyser) {
        analyser = target.context.createAnalyser();
        analysers.set(target.context, analyser);
      }
      connect.call(this, analyser);
    }
    return connect.call(this, target, ...rest);
  };

  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const context = this.context;
    if (!timing.paused) started.push({ context, at: Math.max(args[0] || 0, context.currentTime) });
    return start.apply(this, args);
  };

  const heard = (block) => {
    for (let i = 0; i < block.length; i++) if (block[i] !== 0) return true;
    return false;
  };

  let pressedAt = null;
  addEventListener("pointerdown", (event) => { pressedAt = event.timeStamp; }, true);

  const words = [];
  addEventListener("pointerup", (event) => {
    if (timing.paused) return;
    const word = {
      released: event.timeStamp,
      handled: performance.now(),
      held: pressedAt === null ? null : event.timeStamp - pressedAt,
      rendered: null,
      sounded: null,
      gaveUp: false,
    };
    words.push(word);
    const first = started.length;
    const channel = new MessageChannel();
    let block = null;
    channel.port1.onmessage = () => {
      const now = performance.now();
      const source = started[first];
      if (source) {
        if (word.rendered === null && source.context.currentTime > source.at) word.rendered = now - word.released;
        if (word.rendered !== null) {
          const analyser = analysers.get(source.context);
          block = block || new Float32Array(analyser.fftSize);
          analyser.getFloatTimeDomainData(block);
          if (heard(block)) {
            word.sounded = now - word.released;
            channel.port1.close();
            return;
          }
        }
      }
      if (now - word.released > GIVE_UP_MILLISECONDS) {
        word.gaveUp = true;
        channel.port1.close();
        return;
      }
      channel.port2.postMessage(null);
    };
    channel.port2.postMessage(null);
  }, true);

  const timing = {
    paused: false,
    words,
    // The state of the context the last word played in.
    contextState: () => (started.length ? started[started.length - 1].context.state : null),
  };
  window.kordevanWordTiming = timing;
})();
