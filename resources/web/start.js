// Starts the program once the board's fonts are in, so that its first frame is drawn with them.
"use strict";

(() => {
  const boardFonts = ['700 16px "Liberation Sans"', '700 16px "Liberation Sans Narrow"', '400 16px "DejaVu Sans"'];

  function startProgram() {
    window.Module = { canvas: document.getElementById("board") };
    const program = document.createElement("script");
    program.src = "kordevan.js";
    program.onerror = () => console.error("Kordevan: kordevan.js could not be loaded");
    document.body.appendChild(program);
  }

  Promise.all(boardFonts.map((font) => document.fonts.load(font)))
    .catch((error) => console.error("Kordevan: the board's fonts could not be loaded:", error))
    .then(startProgram);

  // Once visited, the page opens without a network. Registered once the board is painted: by then the
  // program's files are in the browser's cache, so filling the offline copy neither competes with the
  // first frame nor fetches them a second time.
  if ("serviceWorker" in navigator) {
    const firstFrame = new PerformanceObserver((marks) => {
      if (!marks.getEntriesByName("kordevan-first-frame").length) return;
      firstFrame.disconnect();
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn("Kordevan: no offline use:", error));
    });
    firstFrame.observe({ type: "mark", buffered: true });
  }
})();
