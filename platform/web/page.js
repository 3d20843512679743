// The page side of the browser backend: the board's canvas (painting, text, cursor), the page's title,
// the error box, and the canvas's pointer input, handed to the program. The page sets Module.canvas.

// (emscripten copies a library object's members into kordevan.js by their source text: its methods are
// written as function expressions.)

mergeInto(LibraryManager.library, {
  $kordevanPage: {
    canvas: null,
    drawing: null,
    // The page's area the board was last fitted to and the pixel ratio then: {left, top, width, height, ratio}.
    fitted: null,
    // A press that follows the last one closely is the second of a double click.
    lastPress: null,
    // An animation frame is asked for and has not come yet.
    frameAsked: false,
    // The error box on the page, while the person has not dismissed it.
    errorBox: null,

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

    // A text's width in a CSS font, measured once: the board shows the same few captions again and again,
    // and setting a context's font parses it anew each time. The widths hold while the page's faces do:
    // made anew, they note the faces that are loaded (watchFonts).
    widths: null,  // Map, made on first use
    textWidth: function (css, text) {
      if (!kordevanPage.widths) {
        kordevanPage.widths = new Map();
        kordevanPage.facesMeasured = kordevanPage.loadedFaces();
      }
      if (!kordevanPage.fontsMeasured) kordevanPage.fontsMeasured = new Set();
      kordevanPage.fontsMeasured.add(css);
      const key = css + "\n" + text;
      let width = kordevanPage.widths.get(key);
      if (width === undefined) {
        const context = kordevanPage.context();
        context.font = css;
        width = context.measureText(text).width;
        kordevanPage.widths.set(key, width);
      }
      return width;
    },

    colour: function (rgb) {
      return "#" + (rgb >>> 0).toString(16).padStart(6, "0");
    },

    // Where a pointer event falls on the canvas, in backing-store pixels.
    position: function (canvas, event) {
      const box = canvas.getBoundingClientRect();
      const ratio = kordevanPage.fitted ? kordevanPage.fitted.ratio : 1;
      const scaleX = box.width > 0 ? canvas.width / box.width : ratio;
      const scaleY = box.height > 0 ? canvas.height / box.height : ratio;
      return [(event.clientX - box.left) * scaleX, (event.clientY - box.top) * scaleY];
    },

    // The board is never drawn larger than this many times its design: on a large desktop screen a larger
    // one would only be farther to read across. Nor smaller than the least, where a page shows next to nothing.
    largestScale: 3,
    smallestScale: 0.25,

    // What the page leaves the board, in CSS pixels: the viewport (the layout's, so that a person's pinch
    // zoom enlarges the board rather than fitting it anew) less the body's padding, which holds the margin
    // and the screen's safe areas.
    area: function () {
      const viewport = document.documentElement;
      const padding = getComputedStyle(document.body);
      const left = parseFloat(padding.paddingLeft) || 0;
      const top = parseFloat(padding.paddingTop) || 0;
      const right = parseFloat(padding.paddingRight) || 0;
      const bottom = parseFloat(padding.paddingBottom) || 0;
      return { left, top, width: viewport.clientWidth - left - right, height: viewport.clientHeight - top - bottom,
               ratio: window.devicePixelRatio || 1 };
    },

    isFitted: function (area) {
      const fitted = kordevanPage.fitted;
      return !!fitted && ["left", "top", "width", "height", "ratio"].every((key) => fitted[key] === area[key]);
    },

    // Each change of the window's size, the page's zoom, the screen's orientation or the screen's pixel ratio
    // re-fits the board once; a change that leaves the area as it was (a pinch zoom) does nothing.
    // A move to a screen of another pixel ratio changes no size: it is seen by a media query on the ratio,
    // asked anew for each ratio.
    ratioQuery: null,
    watchScreen: function () {
      const changed = () => {
        kordevanPage.watchRatio(changed);
        if (!kordevanPage.isFitted(kordevanPage.area())) _kordevan_screen_changed();
      };
      window.addEventListener("resize", changed);
      if (window.visualViewport) window.visualViewport.addEventListener("resize", changed);
      kordevanPage.watchRatio(changed);
    },
    watchRatio: function (changed) {
      const ratio = window.devicePixelRatio || 1;
      const watched = kordevanPage.ratioQuery;
      if (watched && watched.ratio === ratio) return;
      if (watched) watched.list.removeEventListener("change", changed);
      const list = matchMedia(`(resolution: ${ratio}dppx)`);
      list.addEventListener("change", changed);
      kordevanPage.ratioQuery = { ratio, list };
    },

    // Faces that arrive after the board was measured without them change every caption's measure: the
    // start waits for the page's fonts only so long, and a stylesheet that comes later still brings its
    // faces later still. Whenever a face of a family the board draws in has loaded that the widths were
    // not measured with, the board is measured and painted again (a face of the page's other text, the
    // error box's, changes nothing on it). Chromium and Firefox say so with the font set's
    // `loadingdone`; WebKit fires none of the set's loading events, but settles a load asked for and the
    // set's `ready` in every engine: so the faces of the fonts measured are also asked for, and looked at
    // once loaded, after the first frame and whenever a stylesheet comes in.
    fontsMeasured: null,  // Set of CSS fonts, made on first use
    facesMeasured: null,  // Set of the FontFaces loaded when the widths were made
    loadedFaces: function () {
      const loaded = new Set();
      if (typeof document !== "undefined" && document.fonts) {
        document.fonts.forEach((face) => { if (face.status === "loaded") loaded.add(face); });
      }
      return loaded;
    },
    watchFonts: function () {
      const fonts = typeof document !== "undefined" ? document.fonts : null;
      if (!fonts) return;
      fonts.addEventListener("loadingdone", kordevanPage.checkFonts);
      // A stylesheet's load event does not bubble: it is seen in the capturing phase.
      document.addEventListener("load", (event) => {
        if (event.target.rel === "stylesheet") kordevanPage.loadFontsMeasured();
      }, true);
    },
    loadFontsMeasured: function () {
      const fonts = typeof document !== "undefined" ? document.fonts : null;
      if (!fonts) return;
      const loads = [...(kordevanPage.fontsMeasured || [])].map((font) => fonts.load(font).catch(() => []));
      Promise.all(loads).then(kordevanPage.checkFonts);
    },
    // The families the board's fonts name (its CSS fonts quote them).
    familiesMeasured: function () {
      const fonts = [...(kordevanPage.fontsMeasured || [])];
      return new Set(fonts.flatMap((font) => Array.from(font.matchAll(/"([^"]+)"/g), (quoted) => quoted[1])));
    },
    checkFonts: function () {
      document.fonts.ready.then(() => {
        const measured = kordevanPage.facesMeasured;
        const families = kordevanPage.familiesMeasured();
        // Some engines give a face's family quoted.
        const isNew = (face) => !measured.has(face) && families.has(face.family.replace(/^"(.*)"$/, "$1"));
        if (!measured || ![...kordevanPage.loadedFaces()].some(isNew)) return;
        kordevanPage.widths = null;
        _kordevan_fonts_changed();
      });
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
    // the recordings arrive after the code). The board answers input meanwhile; the program is told when
    // the recordings are in, or that they will not come.
    awaitMemory: function () {
      const complete = Module["memoryComplete"];
      if (!complete || typeof complete.then !== "function") return false;
      delete Module["memoryComplete"];
      complete.then(() => _kordevan_memory_arrived(1), (error) => {
        console.error("Kordevan: part of the program did not arrive; the words cannot be spoken:", error);
        _kordevan_memory_arrived(0);
      });
      return true;
    },

    // The pointers down on the board, from their press to their release: pointerId -> the buttons held.
    pressed: null,  // Map, made by listen

    // A pointer event's `buttons` bit for its `button` (0 primary, 1 middle, 2 secondary, then the rest).
    buttonBit: function (button) {
      return button === 1 ? 4 : button === 2 ? 2 : 1 << button;
    },

    // Mouse and touch through one path: pointer events. A touch has no hover, so the program sees it
    // only while it is down; the canvas keeps the pointer while it is, wherever it slides. Every event
    // brings the buttons the browser says are down, so that no press outlives a release the page missed.
    listen: function (canvas) {
      const pressed = kordevanPage.pressed = new Map();
      const deliver = (action, event, doubleClick, buttons = event.buttons) => {
        const [x, y] = kordevanPage.position(canvas, event);
        _kordevan_pointer(action, event.button < 0 ? 0 : event.button, buttons, x, y, doubleClick ? 1 : 0);
      };
      canvas.addEventListener("pointermove", (event) => {
        if (event.button < 0) {
          deliver(0, event, false);
          return;
        }
        // A button pressed or let go while another is held comes as a move naming that button. Whether it
        // went down or up, what the pointer held before says where the page saw it: WebKitGTK (driven by
        // its WebDriver, at least) reports the secondary button's release with the button still among
        // `buttons`, and goes on counting it held.
        const bit = kordevanPage.buttonBit(event.button);
        const before = pressed.get(event.pointerId);
        const down = before === undefined ? (event.buttons & bit) !== 0 : (before & bit) === 0;
        const buttons = down ? event.buttons | bit : event.buttons & ~bit;
        // A pointer that holds nothing any more is no longer down, whether or not its pointerup comes.
        if (buttons && (down || before !== undefined)) pressed.set(event.pointerId, buttons);
        else pressed.delete(event.pointerId);
        deliver(down ? 1 : 2, event, down && kordevanPage.isDoubleClick(event), buttons);
      });
      canvas.addEventListener("pointerdown", (event) => {
        event.preventDefault();
        pressed.set(event.pointerId, event.buttons);
        if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
        // The browser lets sound start on a mouse's press, but on a touch only when the finger lifts.
        if (event.pointerType === "mouse") kordevanAudio.unlock();
        // A finger or a pen comes down where nothing pointed before: it first moves there, as a mouse would
        // have (and as browsers' compatibility mouse events do), so that a tap shows what a mouse's press
        // shows and the panel lit by the last tap goes out; it is not down yet as it moves.
        if (event.pointerType !== "mouse") {
          deliver(0, event, false, event.buttons & ~kordevanPage.buttonBit(event.button));
        }
        deliver(1, event, kordevanPage.isDoubleClick(event));
      });
      canvas.addEventListener("pointerup", (event) => {
        pressed.delete(event.pointerId);
        kordevanAudio.unlock();
        deliver(2, event, false);
      });
      canvas.addEventListener("pointercancel", (event) => {
        pressed.delete(event.pointerId);
        deliver(3, event, false);
      });
      // The capture taken from a pointer still down (by the browser, or by another part of the page): its
      // release will not come here. The capture a release ends has no press left to cancel.
      canvas.addEventListener("lostpointercapture", (event) => {
        if (pressed.delete(event.pointerId)) _kordevan_pointer(3, 0, 0, 0, 0, 0);
      });
      canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    },

    // A press held while the page loses the person (the window loses the focus, the page is hidden or put
    // away in the back/forward cache) ends without a click: its release goes elsewhere.
    cancelPress: function () {
      if (!kordevanPage.pressed || kordevanPage.pressed.size === 0) return;
      kordevanPage.pressed.clear();
      _kordevan_pointer(3, 0, 0, 0, 0, 0);
    },

    // The page's life around the board: what ends a held press, and what brings the board back. A canvas
    // whose backing store the browser discarded (a background tab under memory pressure) is restored empty,
    // with its context's state reset; a page restored from the back/forward cache may have lost its pixels
    // too. Either way the whole board is painted again, as it was.
    watchLifecycle: function (canvas) {
      window.addEventListener("blur", kordevanPage.cancelPress);
      window.addEventListener("pagehide", kordevanPage.cancelPress);
      document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") kordevanPage.cancelPress();
      });
      canvas.addEventListener("contextrestored", () => {
        kordevanPage.drawing = null;
        _kordevan_surface_replaced();
      });
      window.addEventListener("pageshow", (event) => {
        if (!event.persisted) return;
        if (!kordevanPage.isFitted(kordevanPage.area())) _kordevan_screen_changed();
        _kordevan_surface_replaced();
      });
    },
  },

  kordevan_page_attach__deps: ["$kordevanPage"],
  kordevan_page_attach: function () {
    const canvas = Module["canvas"];
    if (!canvas) throw new Error("Kordevan: the page gives no canvas (Module.canvas)");
    if (kordevanPage.canvas !== canvas) {
      kordevanPage.listen(canvas);
      kordevanPage.watchLifecycle(canvas);
      kordevanPage.watchScreen();
      kordevanPage.watchFonts();
    }
    kordevanPage.canvas = canvas;
  },

  kordevan_page_await_memory__deps: ["$kordevanPage"],
  kordevan_page_await_memory: function () {
    return kordevanPage.awaitMemory();
  },

  kordevan_page_fit__deps: ["$kordevanPage"],
  kordevan_page_fit: function (designWidth, designHeight) {
    const area = kordevanPage.area();
    const scale = Math.max(kordevanPage.smallestScale,
                           Math.min(area.width / designWidth, area.height / designHeight, kordevanPage.largestScale));
    kordevanPage.fitted = area;
    return scale * area.ratio;
  },

  kordevan_page_size_canvas__deps: ["$kordevanPage"],
  kordevan_page_size_canvas: function (deviceWidth, deviceHeight) {
    const canvas = kordevanPage.canvas;
    const area = kordevanPage.fitted;
    // A canvas given a size loses what was drawn on it, even the size it had.
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    // Centred on a whole device pixel, so that the backing store's pixels are the screen's. The box is laid
    // out at a CSS pixel a backing-store pixel and scaled down by the ratio: laid out at its CSS size, a
    // fraction such as 1432 / 3 would be rounded to the layout's sixty-fourths and the board drawn blurred.
    const ratio = area.ratio;
    const left = Math.round((area.left + (area.width - deviceWidth / ratio) / 2) * ratio) / ratio;
    const top = Math.round((area.top + (area.height - deviceHeight / ratio) / 2) * ratio) / ratio;
    canvas.style.width = deviceWidth + "px";
    canvas.style.height = deviceHeight + "px";
    canvas.style.transform = `translate(${left}px, ${top}px) scale(${1 / ratio})`;
  },

  kordevan_page_set_title: function (title) {
    if (typeof document !== "undefined") document.title = UTF8ToString(title);
  },

  kordevan_page_set_cursor__deps: ["$kordevanPage"],
  kordevan_page_set_cursor: function (cursor) {
    if (kordevanPage.canvas) kordevanPage.canvas.style.cursor = UTF8ToString(cursor);
  },

  // One box at a time, as a system's modal box: until the person has dismissed it, a later error is in the
  // console alone (the layer writes every one there).
  kordevan_page_show_error__deps: ["$kordevanPage"],
  kordevan_page_show_error: function (titleText, messageText) {
    if (typeof document === "undefined" || !document.body || kordevanPage.errorBox) return;
    const title = UTF8ToString(titleText);
    const message = UTF8ToString(messageText);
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
    ok.addEventListener("click", () => {
      box.remove();
      kordevanPage.errorBox = null;
    });
    box.setAttribute("aria-labelledby", heading.id);
    box.setAttribute("aria-describedby", text.id);
    box.append(heading, text, ok);
    document.body.appendChild(box);
    kordevanPage.errorBox = box;
    ok.focus();
  },

  kordevan_page_show_words_missing: function () {
    const notice = typeof document !== "undefined" ? document.getElementById("kordevan-notice") : null;
    if (!notice) return;
    document.getElementById("kordevan-notice-ok").addEventListener("click", () => { notice.hidden = true; });
    notice.hidden = false;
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

  kordevan_page_first_frame__deps: ["$kordevanPage"],
  kordevan_page_first_frame: function () {
    if (typeof performance !== "undefined" && performance.mark) performance.mark("kordevan-first-frame");
    kordevanPage.loadFontsMeasured();
  },

  kordevan_canvas_fill_rect__deps: ["$kordevanPage"],
  kordevan_canvas_fill_rect: function (x, y, width, height, rgb) {
    const context = kordevanPage.context();
    context.fillStyle = kordevanPage.colour(rgb);
    context.fillRect(x, y, width, height);
  },

  kordevan_canvas_text_width__deps: ["$kordevanPage"],
  kordevan_canvas_text_width: function (text, font) {
    return kordevanPage.textWidth(UTF8ToString(font), UTF8ToString(text));
  },

  kordevan_canvas_draw_text__deps: ["$kordevanPage"],
  kordevan_canvas_draw_text: function (text, font, x, y, ascent, rgb, clipLeft, clipTop, clipRight, clipBottom) {
    const context = kordevanPage.context();
    context.save();
    context.beginPath();
    context.rect(clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop);
    context.clip();
    context.font = UTF8ToString(font);
    context.fillStyle = kordevanPage.colour(rgb);
    context.textBaseline = "alphabetic";
    context.fillText(UTF8ToString(text), x, y + ascent);
    context.restore();
  },
});
