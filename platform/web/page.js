// The page side of the browser backend: the board's canvas (painting, text, cursor), the page's title,
// the error box, and the canvas's pointer input, handed to the program. The page sets Module.canvas.

// (emscripten copies a library object's members into kordevan.js by their source text: its methods are
// written as function expressions.)

mergeInto(LibraryManager.library, {
  $kordevanPage: {
    canvas: null,
    drawing: null,
    ratio: 1,
    // A press that follows the last one closely is the second of a double click.
    lastPress: null,
    // An animation frame is asked for and has not come yet.
    frameAsked: false,

    // The canvas's 2D context, also for measuring text before the form is shown. Opaque: the board
    // needs no blending with the page behind it.
    context: function () {
      if (!kordevanPage.drawing) {
        const canvas = Module["canvas"];
        if (!canvas) throw new Error("Kordevan: the page gives no canvas (Module.canvas)");
        kordevanPage.drawing = canvas.getContext("2d", { alpha: false });
      }
      return kordevanPage.drawing;
    },

    // A text's metrics in a CSS font, measured once: the board shows the same few captions again and
    // again, and setting a context's font parses it anew each time.
    measures: null,  // Map, made on first use
    measure: function (css, text) {
      if (!kordevanPage.measures) kordevanPage.measures = new Map();
      const key = css + "\n" + text;
      let metrics = kordevanPage.measures.get(key);
      if (!metrics) {
        const context = kordevanPage.context();
        context.font = css;
        metrics = context.measureText(text);
        kordevanPage.measures.set(key, metrics);
      }
      return metrics;
    },

    colour: function (rgb) {
      return "#" + (rgb >>> 0).toString(16).padStart(6, "0");
    },

    // Where a pointer event falls on the canvas, in backing-store pixels.
    position: function (canvas, event) {
      const box = canvas.getBoundingClientRect();
      const scaleX = box.width > 0 ? canvas.width / box.width : kordevanPage.ratio;
      const scaleY = box.height > 0 ? canvas.height / box.height : kordevanPage.ratio;
      return [(event.clientX - box.left) * scaleX, (event.clientY - box.top) * scaleY];
    },

    isDoubleClick: function (event) {
      const last = kordevanPage.lastPress;
      const press = { time: event.timeStamp, x: event.clientX, y: event.clientY, button: event.button,
                      type: event.pointerType, count: 1 };
      if (last && press.type === "mouse" && last.type === "mouse" && last.button === press.button &&
          press.time - last.time < 500 &&
          Math.abs(press.x - last.x) <= 4 && Math.abs(press.y - last.y) <= 4) {
        press.count = last.count + 1;
      }
      kordevanPage.lastPress = press;
      return press.count % 2 === 0;
    },

    // The page may start the program before all of its memory is in (Module.memoryComplete, a thenable:
    // the recordings arrive after the code). Until then the input waits, in order, so that nothing the
    // program does on it finds its data missing.
    heldInput: null,
    holdInputUntilMemoryComplete: function () {
      const complete = Module["memoryComplete"];
      if (!complete || typeof complete.then !== "function") return;
      delete Module["memoryComplete"];
      kordevanPage.heldInput = [];
      const release = () => {
        const held = kordevanPage.heldInput || [];
        kordevanPage.heldInput = null;
        for (const pointer of held) _kordevan_pointer(...pointer);
      };
      complete.then(release, (error) => {
        console.error("Kordevan: part of the program did not arrive; the words cannot be spoken:", error);
        release();
      });
    },

    // Mouse and touch through one path: pointer events. A touch has no hover, so the program sees it
    // only while it is down; the canvas keeps the pointer while it is, wherever it slides.
    listen: function (canvas) {
      const deliver = (action, event, doubleClick) => {
        const [x, y] = kordevanPage.position(canvas, event);
        const pointer = [action, event.button < 0 ? 0 : event.button, x, y, doubleClick ? 1 : 0];
        if (kordevanPage.heldInput) kordevanPage.heldInput.push(pointer);
        else _kordevan_pointer(...pointer);
      };
      canvas.addEventListener("pointermove", (event) => deliver(0, event, false));
      canvas.addEventListener("pointerdown", (event) => {
        event.preventDefault();
        if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
        // The browser lets sound start on a mouse's press, but on a touch only when the finger lifts.
        if (event.pointerType === "mouse") kordevanAudio.unlock();
        deliver(1, event, kordevanPage.isDoubleClick(event));
      });
      canvas.addEventListener("pointerup", (event) => {
        kordevanAudio.unlock();
        deliver(2, event, false);
      });
      canvas.addEventListener("pointercancel", (event) => deliver(3, event, false));
      canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    },
  },

  kordevan_page_attach__deps: ["$kordevanPage", "$kordevanAudio"],
  kordevan_page_attach: function (cssWidth, cssHeight) {
    const canvas = Module["canvas"];
    if (!canvas) throw new Error("Kordevan: the page gives no canvas (Module.canvas)");
    const ratio = (typeof window !== "undefined" && window.devicePixelRatio) || 1;
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
    kordevanPage.ratio = ratio;
    kordevanPage.holdInputUntilMemoryComplete();
    if (kordevanPage.canvas !== canvas) kordevanPage.listen(canvas);
    kordevanPage.canvas = canvas;
    return ratio;
  },

  kordevan_page_set_title: function (title) {
    if (typeof document !== "undefined") document.title = UTF8ToString(title);
  },

  kordevan_page_set_cursor__deps: ["$kordevanPage"],
  kordevan_page_set_cursor: function (cursor) {
    if (kordevanPage.canvas) kordevanPage.canvas.style.cursor = UTF8ToString(cursor);
  },

  kordevan_page_show_error: function (titleText, messageText) {
    const title = UTF8ToString(titleText);
    const message = UTF8ToString(messageText);
    console.error(title + ": " + message);
    if (typeof document === "undefined" || !document.body) return;
    const box = document.createElement("div");
    box.className = "kordevan-error";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-modal", "true");
    const heading = document.createElement("h2");
    heading.id = "kordevan-error-title";
    heading.textContent = title;
    const text = document.createElement("p");
    text.id = "kordevan-error-message";
    text.textContent = message;
    const ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = "OK";
    ok.addEventListener("click", () => box.remove());
    box.setAttribute("aria-labelledby", heading.id);
    box.setAttribute("aria-describedby", text.id);
    box.append(heading, text, ok);
    document.body.appendChild(box);
    ok.focus();
  },

  kordevan_page_request_frame__deps: ["$kordevanPage"],
  kordevan_page_request_frame: function () {
    if (kordevanPage.frameAsked) return;
    kordevanPage.frameAsked = true;
    requestAnimationFrame(() => {
      kordevanPage.frameAsked = false;
      _kordevan_paint_frame();
    });
  },

  kordevan_page_first_frame: function () {
    if (typeof performance !== "undefined" && performance.mark) performance.mark("kordevan-first-frame");
  },

  kordevan_canvas_fill_rect__deps: ["$kordevanPage"],
  kordevan_canvas_fill_rect: function (x, y, width, height, rgb) {
    const context = kordevanPage.context();
    context.fillStyle = kordevanPage.colour(rgb);
    context.fillRect(x, y, width, height);
  },

  kordevan_canvas_text_width__deps: ["$kordevanPage"],
  kordevan_canvas_text_width: function (text, font) {
    return kordevanPage.measure(UTF8ToString(font), UTF8ToString(text)).width;
  },

  kordevan_canvas_font_ascent__deps: ["$kordevanPage"],
  kordevan_canvas_font_ascent: function (font) {
    return kordevanPage.measure(UTF8ToString(font), "").fontBoundingBoxAscent;
  },

  kordevan_canvas_font_descent__deps: ["$kordevanPage"],
  kordevan_canvas_font_descent: function (font) {
    return kordevanPage.measure(UTF8ToString(font), "").fontBoundingBoxDescent;
  },

  kordevan_canvas_draw_text__deps: ["$kordevanPage"],
  kordevan_canvas_draw_text: function (text, font, x, y, rgb, clipLeft, clipTop, clipRight, clipBottom, background,
                                       boxWidth, boxHeight) {
    const context = kordevanPage.context();
    context.save();
    context.beginPath();
    context.rect(clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop);
    context.clip();
    if (background >= 0) {
      context.fillStyle = kordevanPage.colour(background);
      context.fillRect(x, y, boxWidth, boxHeight);
    }
    const css = UTF8ToString(font);
    const ascent = Math.ceil(kordevanPage.measure(css, "").fontBoundingBoxAscent);
    context.font = css;
    context.fillStyle = kordevanPage.colour(rgb);
    context.textBaseline = "alphabetic";
    context.fillText(UTF8ToString(text), x, y + ascent);
    context.restore();
  },
});
