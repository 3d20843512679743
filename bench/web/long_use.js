// Watches what a long use of the page could leave behind, from before the page's own scripts run: the
// program's WebAssembly memory, and the audio nodes that still feed the graph. A node counts from its first
// connect until it is disconnected from everything or, for a source, until it has ended (an ended source
// plays nothing, whatever it is still connected to).
(() => {
  let memory = null;
  const capture = (result) => {
    const instance = result instanceof WebAssembly.Instance ? result : result.instance;
    memory = Object.values(instance.exports).find((value) => value instanceof WebAssembly.Memory) || memory;
    return result;
  };
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const original = WebAssembly[name];
    if (original) WebAssembly[name] = function (...args) { return original.apply(this, args).then(capture); };
  }

  const feeding = new Map();  // node -> the nodes and parameters it is connected to
  const contexts = new Set();
  let started = 0;
  let ended = 0;

  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    contexts.add(this.context);
    if (!feeding.has(this)) feeding.set(this, new Set());
    feeding.get(this).add(target);
    return result;
  };

  const disconnect = AudioNode.prototype.disconnect;
  AudioNode.prototype.disconnect = function (...args) {
    const result = disconnect.apply(this, args);
    const targets = feeding.get(this);
    // With no target named (nothing, or an output's number: the page's nodes have one output), every
    // connection of the node goes.
    if (targets && args.length > 0 && typeof args[0] === "object") targets.delete(args[0]);
    if (targets && (args.length === 0 || typeof args[0] !== "object" || targets.size === 0)) feeding.delete(this);
    return result;
  };

  // A buffer source has a start of its own, not its base's.
  const sourceClasses = [window.AudioScheduledSourceNode, window.AudioBufferSourceNode, window.OscillatorNode,
                         window.ConstantSourceNode].filter((kind) => kind && Object.hasOwn(kind.prototype, "start"));
  for (const kind of sourceClasses) {
    const start = kind.prototype.start;
    kind.prototype.start = function (...args) {
      started++;
      this.addEventListener("ended", () => {
        ended++;
        feeding.delete(this);
      }, { once: true });
      return start.apply(this, args);
    };
  }

  // The highest byte of the memory that is not zero: the top of what the program's allocator ever handed
  // out, since memory comes zeroed and is written from the bottom up.
  const highWater = () => {
    const words = new Uint32Array(memory.buffer);
    let last = words.length - 1;
    while (last >= 0 && words[last] === 0) last--;
    return (last + 1) * 4;
  };

  window.kordevanLongUse = {
    memory: () => (memory ? { bytes: memory.buffer.byteLength, highWater: highWater() } : null),
    audio: () => ({ connected: feeding.size, contexts: contexts.size, started, playing: started - ended }),
  };
})();
