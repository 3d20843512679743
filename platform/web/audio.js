// The sound side of the browser backend: Web Audio. The context is made on the first gesture, as browsers
// ask, and sleeps (is suspended) once the page has been silent for a few seconds, as the desktop closes its
// sound device; each clip becomes an AudioBuffer once and is kept, keyed by where its samples are in the
// program's memory; a new clip cuts off the one sounding after a short fade.

// (emscripten copies a library object's members into kordevan.js by their source text: its methods are
// written as function expressions and its values made on first use.)

mergeInto(LibraryManager.library, {
  $kordevanAudio: {
    context: null,
    buffers: null,  // Map, made on first use
    playing: null,  // { source, gain }
    // How long the page stays silent before its context sleeps. A sleeping context renders nothing, but
    // waking it delays the next word (by some 50 ms in WebKit on a tap, which wakes it only as the finger
    // lifts), so a learner going from panel to panel keeps it awake.
    sleepAfterMilliseconds: 10000,
    sleepTimer: null,
    // The suspend under way (a promise), if any: until it settles the context still says "running".
    suspending: null,

    contextClass: function () {
      return typeof AudioContext !== "undefined" ? AudioContext
             : typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null;
    },

    // Called from a gesture, which is when browsers let sound start: makes the context (the page is a
    // player, not a page that beeps: on an iPhone its words sound with the silent switch on) or wakes it.
    // A context the browser closed (a page back from the back/forward cache may find its own so) never
    // sounds again: a new one takes its place, and the clips' buffers, which belong to no context, serve it.
    // The program is told when there is sound, to prepare the recordings it has.
    unlock: function () {
      if (!kordevanAudio.context || kordevanAudio.context.state === "closed") {
        const Context = kordevanAudio.contextClass();
        if (!Context) return;
        if (typeof navigator !== "undefined" && navigator.audioSession) navigator.audioSession.type = "playback";
        kordevanAudio.playing = null;
        kordevanAudio.suspending = null;
        kordevanAudio.context = new Context();
        _kordevan_audio_unlocked();
      }
      kordevanAudio.wake();
    },

    // Makes sure the context runs: suspended, interrupted (an iPhone's call, another app's sound) or being
    // suspended, it is resumed. A resume asked for while a suspend is under way may be overtaken by it, so
    // the suspend's end looks again (sleep).
    wake: function () {
      const context = kordevanAudio.context;
      if (kordevanAudio.sleepTimer !== null) {
        clearTimeout(kordevanAudio.sleepTimer);
        kordevanAudio.sleepTimer = null;
      }
      if (context.state === "running" && !kordevanAudio.suspending) return;
      const resuming = context.resume();
      if (resuming && resuming.catch) {
        resuming.catch((error) => console.warn("Kordevan: the browser did not let the sound start:", error));
      }
    },

    // Nothing has sounded for a while: the context stops rendering silence on the audio thread.
    sleepSoon: function () {
      kordevanAudio.sleepTimer = setTimeout(kordevanAudio.sleep, kordevanAudio.sleepAfterMilliseconds);
    },
    sleep: function () {
      const context = kordevanAudio.context;
      kordevanAudio.sleepTimer = null;
      if (kordevanAudio.playing || context.state !== "running") return;
      const suspending = Promise.resolve(context.suspend());
      kordevanAudio.suspending = suspending;
      const settled = () => {
        if (kordevanAudio.suspending === suspending) kordevanAudio.suspending = null;
        if (kordevanAudio.playing) kordevanAudio.wake();
      };
      suspending.then(settled, settled);
    },

    // The clip's samples as an AudioBuffer: channels apart, each sample scaled to [-1, 1).
    bufferFor: function (samples, frames, channels, bits, rate) {
      if (!kordevanAudio.buffers) kordevanAudio.buffers = new Map();
      const found = kordevanAudio.buffers.get(samples);
      if (found && found.length === frames && found.sampleRate === rate && found.numberOfChannels === channels) {
        return found;
      }
      const buffer = kordevanAudio.context.createBuffer(channels, frames, rate);
      const bytes = bits / 8;
      const view = new DataView(HEAPU8.buffer, samples, frames * channels * bytes);
      for (let channel = 0; channel < channels; channel++) {
        const data = buffer.getChannelData(channel);
        for (let frame = 0; frame < frames; frame++) {
          const at = (frame * channels + channel) * bytes;
          data[frame] = bits === 16 ? view.getInt16(at, true) / 32768
                        : bits === 8 ? (view.getUint8(at) - 128) / 128
                        : view.getInt32(at, true) / 2147483648;
        }
      }
      kordevanAudio.buffers.set(samples, buffer);
      return buffer;
    },

    // Fades the clip sounding out over the time the program gives, then stops it.
    stop: function (fadeMilliseconds) {
      const playing = kordevanAudio.playing;
      if (!playing) return;
      kordevanAudio.playing = null;
      const now = kordevanAudio.context.currentTime;
      const end = now + fadeMilliseconds / 1000;
      playing.gain.gain.setValueAtTime(1, now);
      playing.gain.gain.linearRampToValueAtTime(0, end);
      playing.source.stop(end);
    },
  },

  kordevan_audio_prepare__deps: ["$kordevanAudio"],
  kordevan_audio_prepare: function (samples, frames, channels, bits, rate) {
    if (!kordevanAudio.context) return;
    kordevanAudio.bufferFor(samples, frames, channels, bits, rate);
  },

  kordevan_audio_play__deps: ["$kordevanAudio"],
  kordevan_audio_play: function (samples, frames, channels, bits, rate, fadeMilliseconds) {
    kordevanAudio.unlock();
    const context = kordevanAudio.context;
    if (!context) return false;
    const buffer = kordevanAudio.bufferFor(samples, frames, channels, bits, rate);
    kordevanAudio.stop(fadeMilliseconds);
    const source = context.createBufferSource();
    source.buffer = buffer;
    const gain = context.createGain();
    source.connect(gain);
    gain.connect(context.destination);
    const playing = { source, gain };
    source.onended = () => {
      gain.disconnect();
      if (kordevanAudio.playing === playing) kordevanAudio.playing = null;
      // A cut-off word ends while its successor plays, and leaves the context awake.
      if (kordevanAudio.playing === null && kordevanAudio.sleepTimer === null) kordevanAudio.sleepSoon();
    };
    kordevanAudio.playing = playing;
    source.start();
    return true;
  },

  kordevan_audio_stop__deps: ["$kordevanAudio"],
  kordevan_audio_stop: function (fadeMilliseconds) {
    kordevanAudio.stop(fadeMilliseconds);
  },

  kordevan_audio_sounding__deps: ["$kordevanAudio"],
  kordevan_audio_sounding: function () {
    return kordevanAudio.playing !== null;
  },
});
