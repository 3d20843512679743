// The browser backend against the page stand-in (page_stand_in.js): what reaches the canvas, how the
// page's pointer events become the controls' events, when frames are asked for, and the Web Audio device.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "web/WebFonts.h"
#include "winapi/SoundDevice.h"

namespace {

class WebBackendTest : public PageTest {};

// The CSS font the last caption of this text was drawn in.
std::string CaptionFont(const std::string& text) {
  return PageString(("Module.page.canvas.context.operations.filter((o) => o.op == 'fillText' && o.text == '" + text +
                     "').at(-1).font")
                        .c_str());
}

TEST_F(WebBackendTest, TheCanvasHoldsTheClientAreaAtThePixelRatio) {
  for (double ratio : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    ShowAt(ratio);
    EXPECT_EQ(PageString("(({width, height}) => width + ' x ' + height)(Module.page.canvas.getBoundingClientRect())"),
              "200 x 100");
    EXPECT_EQ(PageInt("Module.page.canvas.width"), static_cast<int>(200 * ratio));
    EXPECT_EQ(PageInt("Module.page.canvas.height"), static_cast<int>(100 * ratio));

    // Panel B (110, 10, 50 x 50) filled at the device's resolution, not stretched.
    Pointer("pointerdown", 130, 30);
    EXPECT_EQ(Module_RunFrames(), 1);
    EXPECT_EQ(PageString("JSON.stringify(Module.page.canvas.context.operations.filter((o) => o.op == 'fillRect' && "
                         "o.style == '#008000').map((o) => [o.x, o.y, o.width, o.height])[0])"),
              "[" + std::to_string(static_cast<int>(110 * ratio)) + "," + std::to_string(static_cast<int>(10 * ratio)) +
                  "," + std::to_string(static_cast<int>(50 * ratio)) + "," +
                  std::to_string(static_cast<int>(50 * ratio)) + "]");
    delete form;
    form = nullptr;
  }
}

// Where the first fill in a colour went, as "[x,y,width,height]" in backing-store pixels.
std::string FirstFillOf(const std::string& colour) {
  return PageString(("JSON.stringify(Module.page.canvas.context.operations.filter((o) => o.op == 'fillRect' && "
                     "o.style == '" + colour + "').map((o) => [o.x, o.y, o.width, o.height])[0])")
                        .c_str());
}

// How many fills in a colour of a box, "[x,y,width,height]" in backing-store pixels, reached the canvas.
int FillsOf(const std::string& colour, const std::string& box) {
  return PageInt(("Module.page.canvas.context.operations.filter((o) => o.op == 'fillRect' && o.style == '" + colour +
                  "' && JSON.stringify([o.x, o.y, o.width, o.height]) == '" + box + "').length")
                     .c_str());
}

TEST_F(WebBackendTest, TheFormFollowsTheScreenAndKeepsItsPress) {
  ShowAt(1);
  Pointer("pointerdown", 30, 30);  // A held down, and green
  Module_RunFrames();
  struct Step {
    const char* name;
    const char* change;
    int canvasWidth;
    const char* box;      // the canvas's box on the page: left, top, width and height
    const char* panelA;   // where panel A (10, 10, 50 x 50) is filled, or "" when nothing is painted
  };
  const Step steps[] = {
      {"a larger window", "Module.page.resize(400, 300)", 400, "0 50 400 200", "[20,20,100,100]"},
      {"the same area again", "Module.page.resize(400, 300)", 400, "0 50 400 200", ""},
      {"a screen of twice the pixel ratio", "Module.page.movePixelRatio(2)", 800, "0 50 400 200",
       "[40,40,200,200]"},
      {"a fractional ratio", "Module.page.movePixelRatio(1.5)", 600, "0 50 400 200", "[30,30,150,150]"},
      {"a large window: at most three times the design", "Module.page.resize(1000, 700)", 900,
       "200 200 600 300", "[45,45,225,225]"},
      {"larger still: only centred anew", "Module.page.resize(1100, 700)", 900, "250 200 600 300", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    emscripten_run_script("Module.page.canvas.context.operations = [];");
    emscripten_run_script(step.change);
    EXPECT_EQ(PageInt("Module.page.canvas.width"), step.canvasWidth);
    EXPECT_EQ(PageString("(({left, top, width, height}) => [left, top, width, height].join(' '))"
                         "(Module.page.canvas.getBoundingClientRect())"),
              step.box);
    // Painted at once, and once: no frame is asked for.
    if (*step.panelA) EXPECT_EQ(FillsOf("#008000", step.panelA), 1);
    EXPECT_EQ(Module_RunFrames(), 0);
    EXPECT_EQ(FirstFillOf("#008000"), step.panelA);
    if (*step.panelA) EXPECT_EQ(FillsOf("#008000", step.panelA), 1);
  }
  // Still held: the lift on A, wherever the board is now, clicks it.
  Pointer("pointerup", 250 + 30 * 3, 200 + 30 * 3);
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A click"}));
  emscripten_run_script("Module.page.movePixelRatio(1); Module.page.resize(200, 100);");
}

TEST_F(WebBackendTest, CaptionsAreDrawnAtWholePixelHeightsOfTheDevice) {
  // A font's pixel height at 96, 120, 144 and 192 dots per inch (pixel ratios 1, 1.25, 1.5 and 2):
  // points x dots per inch / 72, rounded half up.
  const double ratios[] = {1, 1.25, 1.5, 2};
  struct Row {
    int points;
    int pixels[4];
  };
  const Row table[] = {{26, {35, 43, 52, 69}}, {16, {21, 27, 32, 43}}, {14, {19, 23, 28, 37}}};
  for (int column = 0; column < 4; ++column) {
    ShowAt(ratios[column]);
    form->b->Font->Name = "Arial";
    form->b->Font->Style = TFontStyles() << fsBold;
    for (const Row& row : table) {
      SCOPED_TRACE(std::to_string(row.points) + " pt at ratio " + std::to_string(ratios[column]));
      form->b->Font->Size = row.points;
      Module_RunFrames();
      EXPECT_EQ(CaptionFont("B"), "bold " + std::to_string(row.pixels[column]) + "px \"Liberation Sans\", sans-serif");
    }
    delete form;
    form = nullptr;
  }
}

// The line each face takes, as chromium measures the page's own fonts (fontBoundingBoxAscent and
// Descent), which not every supported browser can tell.
TEST(WebFontsTest, EachFacesLineIsTheOneBrowsersMeasureInThePagesFonts) {
  struct Row {
    const char* name;
    int pixelHeight;
    web::LineMetrics line;
  };
  const Row table[] = {{"Arial", 35, {32, 7}},        {"Arial", 19, {17, 4}},        {"Arial Narrow", 21, {20, 4}},
                       {"Arial Narrow", 18, {17, 4}}, {"Arial Narrow", 16, {15, 3}}, {"MS Sans Serif", 13, {12, 3}}};
  for (const Row& row : table) {
    SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.pixelHeight) + " px");
    vcl::FontFace face;
    face.Name = row.name;
    face.PixelHeight = row.pixelHeight;
    const web::LineMetrics line = web::LineMetricsOf(face);
    EXPECT_EQ(std::pair(line.ascent, line.descent), std::pair(row.line.ascent, row.line.descent));
  }
}

TEST_F(WebBackendTest, ACaptionsBaselineIsItsFacesAscentBelowItsTop) {
  ShowAt(1);
  form->b->Font->Name = "Arial";
  form->b->Font->Size = 26;  // 35 px: ascent 32, descent 7
  Module_RunFrames();
  const std::string drawn = PageString(
      "JSON.stringify(Module.page.canvas.context.operations.filter((o) => o.op == 'fillText' && o.text == 'B')"
      ".map((o) => o.y)[0])");
  // Centred in the panel's 50 pixels: a line of 39 starts at 10 + (50 - 39) / 2 = 15 (rounded down), its
  // baseline 32 below.
  EXPECT_EQ(drawn, "47");
}

TEST_F(WebBackendTest, CaptionAndCursorGoToThePage) {
  ShowAt(1);
  form->Caption = "Board";
  EXPECT_EQ(PageString("document.title"), "Board");
  Pointer("pointermove", 30, 30);
  EXPECT_EQ(PageString("Module.page.canvas.style.cursor"), "pointer");
  Pointer("pointermove", 130, 30);
  EXPECT_EQ(PageString("Module.page.canvas.style.cursor"), "default");
}

TEST_F(WebBackendTest, InputPaintsOnceInTheNextFrameAndIdleAsksForNone) {
  ShowAt(1);
  EXPECT_EQ(Module_RunFrames(), 0) << "nothing changed, nothing asked for";
  Pointer("pointermove", 30, 30);
  Pointer("pointermove", 31, 30);
  Pointer("pointerdown", 31, 30);
  EXPECT_EQ(PageInt("Module.page.frames.length"), 1) << "one frame for the burst";
  EXPECT_EQ(PageInt("Module.page.canvas.context.operations.length"), 0) << "painted in the frame, not before";
  EXPECT_EQ(Module_RunFrames(), 1);
  EXPECT_GT(PageInt("Module.page.canvas.context.operations.length"), 0);
  Pointer("pointerup", 31, 30);
  Module_RunFrames();
  Pointer("pointermove", 32, 30);  // the same panel again: nothing changes
  EXPECT_EQ(PageInt("Module.page.frames.length"), 0);
}

TEST_F(WebBackendTest, TouchAndPenMoveToWhereTheyPressThenClickOnLift) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, double>> moves;  // pointer event and x, at y 30
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"tap", {{"pointerdown", 30}, {"pointerup", 30}}, {"A move", "A down", "A click"}},
      {"slide within", {{"pointerdown", 30}, {"pointermove", 40}, {"pointerup", 40}},
       {"A move", "A down", "A move", "A click"}},
      {"slide off keeps the capture", {{"pointerdown", 30}, {"pointermove", 130}, {"pointerup", 130}},
       {"A move", "A down", "A move"}},
      {"taken by the browser", {{"pointerdown", 30}, {"pointercancel", 30}, {"pointerup", 30}}, {"A move", "A down"}},
      {"two quick taps are two presses", {{"pointerdown", 30}, {"pointerup", 30}, {"pointerdown", 30}, {"pointerup", 30}},
       {"A move", "A down", "A click", "A move", "A down", "A click"}},
      {"a tap on the other panel after one on the first",
       {{"pointerdown", 30}, {"pointerup", 30}, {"pointerdown", 130}, {"pointerup", 130}},
       {"A move", "A down", "A click", "B move", "B down", "B click"}},
  };
  for (const char* pointerType : {"touch", "pen"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(pointerType) + ": " + c.name);
      ShowAt(1);
      for (const auto& [type, x] : c.moves) {
        Pointer(type, x, 30, std::string("{pointerType: '") + pointerType + "', time: 100}");
      }
      EXPECT_EQ(form->log, c.expected);
      delete form;
      form = nullptr;
    }
  }
}

TEST_F(WebBackendTest, AMousePressBringsNoMoveOfItsOwn) {
  ShowAt(1);
  Pointer("pointermove", 30, 30);
  Pointer("pointerdown", 30, 30);
  Pointer("pointerup", 30, 30);
  EXPECT_EQ(form->log, (std::vector<std::string>{"A move", "A down", "A click"}));
}

TEST_F(WebBackendTest, APressTheBrowserTakesOverEndsWithoutAClick) {
  ShowAt(1);
  Pointer("pointerdown", 30, 30, "{time: 100}");
  Pointer("pointercancel", 30, 30, "{time: 110}");
  Pointer("pointermove", 130, 30);  // the capture ended with the press
  Pointer("pointermove", 30, 30);
  Pointer("pointerup", 30, 30, "{time: 120}");
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "B move", "A move"}));
  Pointer("pointerdown", 30, 30, "{time: 2000}");  // and the next press clicks as ever
  Pointer("pointerup", 30, 30, "{time: 2010}");
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "B move", "A move", "A down", "A click"}));
}

TEST_F(WebBackendTest, AButtonPressedOrLetGoWhileAnotherIsHeldIsAPressOrAReleaseOfItsOwn) {
  // Left down, right down, left up, right up on A, then a click on B. The browser reports the middle two
  // as moves naming the button.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> events;  // pointer event and options, at A then B
  };
  const std::vector<Case> cases = {
      {"as pointer events say",
       {{"pointerdown", "{button: 0, buttons: 1}"},
        {"pointermove", "{button: 2, buttons: 3}"},
        {"pointermove", "{button: 0, buttons: 2}"},
        {"pointerup", "{button: 2, buttons: 0}"},
        {"pointerdown", "{button: 0, buttons: 1, time: 2000}"},
        {"pointerup", "{button: 0, buttons: 0, time: 2010}"}}},
      // WebKitGTK: the last release is a move that still counts its button held, as every later event does,
      // so that the click on B comes as moves too.
      {"as WebKitGTK says",
       {{"pointerdown", "{button: 0, buttons: 1}"},
        {"pointermove", "{button: 2, buttons: 3}"},
        {"pointermove", "{button: 0, buttons: 2}"},
        {"pointermove", "{button: 2, buttons: 2}"},
        {"pointermove", "{button: 0, buttons: 3, time: 2000}"},
        {"pointermove", "{button: 0, buttons: 2, time: 2010}"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAt(1);
    for (std::size_t i = 0; i < c.events.size(); ++i) Pointer(c.events[i].first, i < 4 ? 30 : 130, 30, c.events[i].second);
    EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A down", "A click", "B down", "B click"}));
    delete form;
    form = nullptr;
  }
}

TEST_F(WebBackendTest, APressLastsAsLongAsThePageReportsItsButtonDown) {
  // Each button by the page's numbering and its bit: held, the press keeps the pointer on A; reported up
  // (its release went elsewhere), the press is over and B gets the move.
  const std::pair<int, int> buttons[] = {{0, 1}, {1, 4}, {2, 2}};
  for (const auto& [button, bit] : buttons) {
    SCOPED_TRACE(button);
    ShowAt(1);
    const std::string held = "{button: " + std::to_string(button) + ", buttons: " + std::to_string(bit) + "}";
    Pointer("pointerdown", 30, 30, held);
    Pointer("pointermove", 130, 30, "{buttons: " + std::to_string(bit) + "}");
    Pointer("pointermove", 130, 30, "{buttons: 0}");
    Pointer("pointerup", 30, 30, "{button: " + std::to_string(button) + ", buttons: 0}");
    EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A move", "B move"}));
    delete form;
    form = nullptr;
  }
}

TEST_F(WebBackendTest, APressHeldWhenThePageLosesThePersonEndsWithoutAClick) {
  struct Case {
    const char* name;
    const char* loss;
    bool cancels;
  };
  const Case cases[] = {
      {"the window loses the focus", "window.dispatch('blur', {})", true},
      {"the page is hidden", "Module.page.setVisibility('hidden')", true},
      {"the page is put into the back/forward cache", "window.dispatch('pagehide', {persisted: true})", true},
      {"the canvas loses the pointer", "Module.page.canvas.releasePointerCapture(1)", true},
      {"the page is shown again", "Module.page.setVisibility('visible')", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAt(1);
    Pointer("pointerdown", 30, 30, "{time: 100}");
    emscripten_run_script(c.loss);
    // A release that comes back all the same clicks nothing once the press is over; the next press is
    // where the pointer is.
    Pointer("pointerup", 30, 30, "{time: 110}");
    Pointer("pointerdown", 130, 30, "{time: 2000}");
    Pointer("pointerup", 130, 30, "{time: 2010}");
    if (c.cancels) {
      EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "B down", "B click"}));
    } else {
      EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A click", "B down", "B click"}));
    }
    emscripten_run_script("Module.page.setVisibility('visible')");
    delete form;
    form = nullptr;
  }
}

TEST_F(WebBackendTest, ARestoredCanvasShowsTheWholeFormAtOnceAsItWas) {
  struct Case {
    const char* name;
    const char* restore;
    bool paints;
  };
  const Case cases[] = {
      {"its context restored", "Module.page.canvas.dispatch('contextrestored', {})", true},
      {"the page back from the back/forward cache", "window.dispatch('pageshow', {persisted: true})", true},
      {"the page shown as it loads", "window.dispatch('pageshow', {persisted: false})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAt(1);
    Pointer("pointerdown", 30, 30);  // A held down, and green
    Module_RunFrames();
    emscripten_run_script("Module.page.canvas.context.operations = [];");
    emscripten_run_script(c.restore);
    // Painted before any frame: the form's colour, and A as it is, held.
    EXPECT_EQ(FillsOf("#008000", "[10,10,50,50]"), c.paints ? 1 : 0);
    EXPECT_EQ(PageInt("Module.page.canvas.context.operations.filter((o) => o.op == 'fillText').length"),
              c.paints ? 2 : 0);
    // Nothing is left for a frame to paint.
    const int painted = PageInt("Module.page.canvas.context.operations.length");
    Module_RunFrames();
    EXPECT_EQ(PageInt("Module.page.canvas.context.operations.length"), painted);
    Pointer("pointerup", 30, 30);
    delete form;
    form = nullptr;
  }
}

TEST_F(WebBackendTest, AFormClosedByItsOwnHandlerKeepsItsWindowUntilTheEventIsHandled) {
  ShowAt(1);
  bool windowInHandler = false;
  form->a->OnClick = [this, &windowInHandler](TObject*) {
    form->Close();
    windowInHandler = form->Window() != nullptr;
  };
  Pointer("pointerdown", 30, 30);
  Pointer("pointerup", 30, 30);
  EXPECT_TRUE(windowInHandler) << "the window went inside the event it was handling";
  EXPECT_EQ(form->Window(), nullptr) << "the window stayed once the event was handled";
  Module_RunFrames();  // the frame the press asked for finds no window to paint
  EXPECT_EQ(PageInt("Module.page.canvas.context.operations.length"), 0);
  Pointer("pointermove", 130, 30);  // no window: the page's input goes nowhere
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down"}));
  form->Show();  // and the page can show a form again
  Pointer("pointerdown", 130, 30, "{time: 2000}");
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "B down"}));
}

TEST_F(WebBackendTest, WhatAHandlerThrowsIsShownOnThePageAndNeverReachesItsScript) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a standard exception", [] { throw std::out_of_range("No such panel"); }, "No such panel"},
      {"a value of any other type", [] { throw 42; }, "An error of an unknown kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAt(1);
    form->b->OnClick = [&c](TObject*) { c.raise(); };
    Pointer("pointerdown", 130, 30, "{time: 100}");
    // The page's listener calls the program as here: what the call lets out, the script gets.
    EXPECT_EQ(PageString("(() => { try { Module.page.pointer('pointerup', 130, 30, {time: 110}); return 'returned'; }"
                         " catch (error) { return 'threw'; } })()"),
              "returned");
    EXPECT_EQ(PageString("document.body.children.map((box) => box.children[1].textContent).join('|')"), c.message);
    Pointer("pointerdown", 30, 30, "{time: 2000}");
    Pointer("pointerup", 30, 30, "{time: 2010}");
    EXPECT_EQ(form->log, (std::vector<std::string>{"B down", "A down", "A click"}));
    emscripten_run_script("document.body.children.at(-1).children[2].dispatch('click', {})");
    delete form;
    form = nullptr;
  }
}

TEST_F(WebBackendTest, AMouseDoubleClickIsAPressThatDoesNotClick) {
  ShowAt(1);
  for (int time : {100, 200}) {
    Pointer("pointerdown", 30, 30, "{time: " + std::to_string(time) + "}");
    Pointer("pointerup", 30, 30, "{time: " + std::to_string(time + 10) + "}");
  }
  Pointer("pointerdown", 30, 30, "{time: 2000}");  // long after: a new first press
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A click", "A double", "A down"}));
}

TEST_F(WebBackendTest, InputIsHandledAtOnceWhileTheProgramsMemoryIsOnItsWay) {
  // A thenable that the test never settles: the recordings are still on their way.
  emscripten_run_script("Module.memoryComplete = {then: () => {}};");
  ShowAt(1);
  Pointer("pointerdown", 30, 30);
  Pointer("pointerup", 30, 30);
  Pointer("pointermove", 130, 30);
  EXPECT_EQ(form->log, (std::vector<std::string>{"A down", "A click", "B move"}));
  EXPECT_EQ(Module_RunFrames(), 1) << "painted in the next frame, not when the recordings come";
  winapi::ResourcesArrived(true);  // the tests' own are in their memory
}

// One box at a time: until the person has seen it, a later error is in the console alone.
TEST_F(WebBackendTest, AnErrorBoxShowsOnThePageUntilDismissedAndOthersWaitForThat) {
  const auto texts = [] {
    return PageString("document.body.children.map((box) => box.children[1].textContent).join('|')");
  };
  vcl::CurrentPlatform().ShowErrorBox("Kordevan", "Something failed");
  EXPECT_EQ(PageString("document.body.children.at(-1).getAttribute('role')"), "alertdialog");
  EXPECT_EQ(PageString("document.body.children.at(-1).children.map((c) => c.textContent).join('|')"),
            "Kordevan|Something failed|OK");
  vcl::CurrentPlatform().ShowErrorBox("Kordevan", "Something else failed");
  EXPECT_EQ(texts(), "Something failed");
  emscripten_run_script("document.body.children.at(-1).children[2].dispatch('click', {})");
  EXPECT_EQ(PageInt("document.body.children.length"), 0);
  vcl::CurrentPlatform().ShowErrorBox("Kordevan", "A third failure");
  EXPECT_EQ(texts(), "A third failure");
  emscripten_run_script("document.body.children.at(-1).children[2].dispatch('click', {})");
}

}  // namespace
