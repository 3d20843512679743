// Starts the program, holding its first frame until the board's fonts are in, so that it is drawn with them.
"use strict";

(() => {
  const boardFonts = ['700 16px "Liberation Sans"', '700 16px "Liberation Sans Narrow"', '400 16px "DejaVu Sans"'];

  const fontsLoaded = Promise.all(boardFonts.map((font) => document.fonts.load(font)))
    .catch((error) => console.error("Kordevan: the board's fonts could not be loaded:", error));

  // The program is fetched and compiled while the fonts load, and its main runs once both are done:
  // the fonts hold back only the first frame, not the program's start.
  window.Module = {
    canvas: document.getElementById("board"),
    preRun: [() => {
      addRunDependency("board fonts");
      fontsLoaded.then(() => removeRunDependency("board fonts"));
    }],
  };
  const program = document.createElement("script");
  program.src = "kordevan.js";
  program.onerror = () => console.error("Kordevan: kordevan.js could not be loaded");
  document.body.appendChild(program);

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
