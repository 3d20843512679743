"""Every press ends, and the board always comes back, in whichever engine the command line names: a chord of
two buttons on October; a press on October whose release the page loses (the window loses the focus, the page
is hidden, another part of the page takes the pointer), or which comes back only after that; each followed by a
click on March, which must show March's name and speak it. And a canvas whose backing store the browser
discarded and restored empty: the board is painted again as it was.

The presses, releases and moves are the driver's own input, and so is another tab or window put in front of
the page where the driver can (Firefox: both; chromium: a tab; WebKitGTK: its window minimised, since the
virtual X server has no window manager to move the focus). What no driver here brings about, the page's
script does, as the browser would: it fires the window's blur or the hidden page's visibilitychange, and a
context's loss and restoration (clearing the canvas as a restored one is), takes the pointer's capture for
another element, and keeps a release that goes elsewhere (to another window) from the page."""

import os
import sys
import tempfile

import board_page
from board_page import (BLUE, HEADING_BAND, PANELS, RED, Board, BoardTestCase, centre, resting_colours,
                        wait_until)
from site_server import SiteServer

MARCH, OCTOBER = 2, 9

# The page's side of what the tests do to it (see the module's note), from before its own scripts run.
HOOKS = """
window.kordevanLoss = (() => {
  const board = () => document.getElementById("board");
  let pointer = null;
  // A release that goes to another window: the page sees neither it nor the end of the capture it brings,
  // until the next press.
  let elsewhere = false;
  const kept = [];
  window.addEventListener("pointerdown", (event) => {
    pointer = event.pointerId;
    elsewhere = false;
  }, { capture: true });
  for (const type of ["pointerup", "lostpointercapture"]) {
    window.addEventListener(type, (event) => {
      if (!elsewhere) return;
      event.stopImmediatePropagation();
      kept.push(type);
    }, { capture: true });
  }
  const setVisibility = (state) => {
    Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  };
  // Each pageshow's `persisted`: true for a page restored from the back/forward cache.
  const shown = [];
  window.addEventListener("pageshow", (event) => shown.push(event.persisted));
  return {
    kept,
    shown,
    releaseElsewhere: () => { elsewhere = true; },
    blur: () => window.dispatchEvent(new FocusEvent("blur")),
    focus: () => window.dispatchEvent(new FocusEvent("focus")),
    hide: () => setVisibility("hidden"),
    show: () => setVisibility("visible"),
    // Another element takes the pointer: the release goes to it.
    takeCapture: () => document.body.setPointerCapture(pointer),
    // The capture simply ends: the release lands where the pointer is.
    dropCapture: () => board().releasePointerCapture(pointer),
    // The backing store discarded: the canvas cleared and its context's state reset, as a restored one is.
    loseContext: () => {
      const canvas = board();
      canvas.dispatchEvent(new Event("contextlost"));
      canvas.width = canvas.width;
    },
    restoreContext: () => board().dispatchEvent(new Event("contextrestored")),
  };
})();
"""

# How the page loses the person and gets them back: what the driver puts in front of it, what the page then
# says of itself, and the events the page's script fires in their place where the driver cannot.
LOSSES = {
    "blur": {"in_front": "window", "lost": "!document.hasFocus()", "back": "document.hasFocus()",
             "fire": "blur()", "fire_back": "focus()"},
    "hidden": {"in_front": "tab", "lost": "document.visibilityState === 'hidden'",
               "back": "document.visibilityState === 'visible'", "fire": "hide()", "fire_back": "show()"},
}


class StuckPressTest(BoardTestCase):
    def setUp(self):
        self.tab = self.browser.new_tab(scale=self.scale)
        self.tab.add_script(HOOKS)
        self.board = Board(self.tab, self.server.url)

    def fresh(self):
        """A new tab for the next case, whatever the last one left held."""
        self.tearDown()
        self.setUp()

    def lose_the_person(self, name):
        """The page loses the person (LOSSES), by the driver where it can, else by the page's script; the
        capture is another element's taken (the release goes to it) or ended (it lands where it is)."""
        if name in ("capture", "capture-ends"):
            self.tab.evaluate("kordevanLoss.takeCapture()" if name == "capture" else "kordevanLoss.dropCapture()")
            return
        loss = LOSSES[name]
        self.by_driver = self.tab.put_behind(loss["in_front"])
        if self.by_driver:
            self.tab.wait_for(loss["lost"])
        else:
            self.tab.evaluate(f"kordevanLoss.{loss['fire']}")
        print(f"{board_page.ARGS.engine}: {name} {'by the driver' if self.by_driver else 'fired by the script'}",
              file=sys.stderr)

    def give_back(self, name):
        if name not in LOSSES:
            return
        loss = LOSSES[name]
        if self.by_driver:
            self.tab.bring_back()
            self.tab.wait_for(loss["back"])
        else:
            self.tab.evaluate(f"kordevanLoss.{loss['fire_back']}")
        self.board.settle()

    def heading(self, shot):
        left, top, right, bottom = HEADING_BAND
        board = self.board
        return shot.pixels(board.device(left), board.device(top), board.device(right), board.device(bottom))

    def march_heading(self):
        """The heading as a click on March leaves it, on a board nobody pressed before: March's name."""
        board = self.board
        board.click(MARCH)
        board.wait_for_sounds(1)
        return self.heading(board.shot())

    def hold_october(self, drag_to_march):
        """October pressed, and the pointer moved while held: onto March, or a little within October (the
        canvas has the pointer's capture from the first event after the press on)."""
        board = self.board
        x, y = centre(OCTOBER)
        board.move(x, y)
        board.press(x, y)
        board.move(*(centre(MARCH) if drag_to_march else (x + 5, y)), held=True)

    def assert_march_clicked(self, heading, case, words_before, how="click"):
        """A click on March (how: "click", "press" where the pointer is already, or "tap") shows its name,
        reddens it and speaks it: the one word started after the `words_before` is NUM_3."""
        board = self.board
        x, y = centre(MARCH)
        if how == "tap":
            board.touch("touchStart", (x, y))
            board.touch("touchEnd")
        elif how == "press":
            # A mouse that did not move presses where it is.
            board.press(x, y)
            board.release(x, y)
        else:
            board.click(MARCH)
        shot = board.shot()
        self.save_screenshot(f"web-input-{board_page.ARGS.engine}-{case}.png")
        self.assertEqual(self.heading(shot), heading, "the heading does not show March's name")
        self.assertEqual(board.pixel(shot, PANELS[MARCH][0] + 2, PANELS[MARCH][1] + 2), RED)
        sounds = board.wait_for_sounds(words_before + 1)
        self.assertEqual(len(sounds), words_before + 1, "a word other than March's was started")
        self.assert_samples_are(words_before, MARCH)

    def test_a_chord_on_october_clicks_it_and_leaves_march_its_own_click(self):
        """Left down, right down, left up, right up: the left's press and release on October are its click."""
        board = self.board
        march = self.march_heading()
        x, y = centre(OCTOBER)
        board.move(x, y)
        for kind, button in (("mousePressed", "left"), ("mousePressed", "right"), ("mouseReleased", "left"),
                             ("mouseReleased", "right")):
            self.tab.mouse(kind, *board.at(x, y), button=button)
        board.settle()
        board.wait_for_sounds(2)
        self.assert_samples_are(1, OCTOBER)
        self.assertNotEqual(self.heading(board.shot()), march, "October's name is March's: nothing to tell apart")
        self.assert_march_clicked(march, "chord", words_before=2)

    def for_each_loss(self, names, case):
        """case(name, March's heading) for each loss named, each in a tab of its own."""
        for index, name in enumerate(names):
            with self.subTest(loss=name):
                if index:
                    self.fresh()
                case(name, self.march_heading())

    def test_a_release_the_page_never_sees_ends_the_press(self):
        """October pressed and dragged onto March, the page loses the person, and the release goes elsewhere;
        the person comes back and clicks March where the pointer is."""
        def case(name, march):
            self.hold_october(drag_to_march=True)
            self.assertNotEqual(self.heading(self.board.shot()), march)
            self.lose_the_person(name)
            self.give_back(name)
            if name != "capture":
                self.tab.evaluate("kordevanLoss.releaseElsewhere()")
            self.board.release(*centre(MARCH))
            if name != "capture":
                self.tab.wait_for("kordevanLoss.kept.includes('pointerup')")
            self.assert_march_clicked(march, f"{name}-lost", words_before=1, how="press")
        self.for_each_loss(("blur", "hidden", "capture"), case)

    def test_a_finger_whose_lift_the_page_never_sees_leaves_march_its_tap(self):
        """On a phone: a finger on October, a call hides the page, and the finger's lift goes elsewhere; back
        on the page, a tap on March shows its name and speaks it."""
        if not getattr(self.tab, "delivers_touch", True):
            self.skipTest("the engine's driver delivers its touch pointers as a mouse")
        board = self.board
        x, y = centre(MARCH)
        board.touch("touchStart", (x, y))
        board.touch("touchEnd")
        board.wait_for_sounds(1)
        march = self.heading(board.shot())
        x, y = centre(OCTOBER)
        board.touch("touchStart", (x, y))
        board.touch("touchMove", (x + 5, y))
        self.lose_the_person("hidden")
        # (A hidden tab of chromium's takes no input: the lift, which the page must not see, comes after.)
        self.give_back("hidden")
        self.tab.evaluate("kordevanLoss.releaseElsewhere()")
        board.touch("touchEnd")
        self.tab.wait_for("kordevanLoss.kept.includes('pointerup')")
        self.assert_march_clicked(march, "touch-hidden-lost", words_before=1, how="tap")

    def test_a_release_after_the_page_lost_the_person_clicks_nothing(self):
        """October pressed, the page loses the person, who comes back and lets go on October: the press ended
        with the loss, so October is not clicked (no word); then March is."""
        def case(name, march):
            self.hold_october(drag_to_march=False)
            self.lose_the_person(name)
            self.give_back(name)
            self.board.release(centre(OCTOBER)[0] + 5, centre(OCTOBER)[1])
            self.assert_march_clicked(march, f"{name}-late", words_before=1)
        self.for_each_loss(("blur", "hidden", "capture-ends"), case)

    def test_a_restored_canvas_shows_the_board_as_it_was(self):
        board = self.board
        for case in ("at rest", "October clicked"):
            with self.subTest(case=case):
                if case != "at rest":
                    board.click(OCTOBER)
                before = board.shot()
                self.tab.evaluate("kordevanLoss.loseContext()")
                board.settle()
                cleared = self.tab.screenshot((board.left, board.top, 20, 20))
                self.assertNotEqual(cleared.pixel(10, 10), BLUE, "the canvas was not cleared")
                self.tab.evaluate("kordevanLoss.restoreContext()")
                board.settle()
                shot = board.shot()
                if case == "at rest":
                    self.assert_panels_at_rest(board, shot)
                else:
                    self.save_screenshot(f"web-input-{board_page.ARGS.engine}-restored.png")
                    self.assertEqual(board.pixel(shot, PANELS[OCTOBER][0] + 2, PANELS[OCTOBER][1] + 2), RED)
                    self.assertEqual(board.pixel(shot, PANELS[MARCH][0] + 2, PANELS[MARCH][1] + 2),
                                     resting_colours(MARCH)[0])
                self.assertTrue(shot.pixels(0, 0, shot.width, shot.height)
                                == before.pixels(0, 0, before.width, before.height),
                                "the board is not painted as it was")

    def test_a_page_back_from_the_back_forward_cache_shows_the_board_and_speaks(self):
        """The person goes to another site and comes back: the page the browser kept shows the board as it
        was, and March's click speaks."""
        # Another site's page (another host name), with an icon of its own, so that no browser asks it for
        # /favicon.ico. A page sent with no-store is never kept: this server sends no cache headers.
        with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as elsewhere:
            elsewhere.write('<!DOCTYPE html><title>Elsewhere</title><link rel="icon" href="icons/kordevan-16.png">')
        self.addCleanup(os.remove, elsewhere.name)
        server = SiteServer(board_page.ARGS.site, extra={"/elsewhere.html": elsewhere.name}, cache_control=None)
        try:
            board, tab = self.board, self.tab
            board.open(server.url)
            march = self.march_heading()
            board.click(OCTOBER)
            board.wait_for_sounds(2)
            # A first visit's worker takes the page over once its copy is filled; a browser drops a kept page
            # that a worker claims while it is away, and loads it anew on the way back. The person here
            # leaves a page the worker already has.
            tab.wait_for("navigator.serviceWorker.controller !== null", timeout=60)
            before = board.shot()
            tab.navigate(server.url.replace("127.0.0.1", "localhost") + "elsewhere.html")
            tab.go_back()
            self.assertEqual(tab.wait_for("document.readyState === 'complete' && kordevanLoss.shown"), [False, True],
                             "the page was not restored from the back/forward cache")
            board.settle()
            shot = board.shot()
            self.assertTrue(shot.pixels(0, 0, shot.width, shot.height)
                            == before.pixels(0, 0, before.width, before.height), "the board is not as it was")
            self.save_screenshot(f"web-input-{board_page.ARGS.engine}-back-forward-cache.png")
            self.assert_march_clicked(march, "back-forward-cache-march", words_before=2)
            clock = "kordevanTest.contexts.at(-1).currentTime"
            started = tab.evaluate(clock)
            self.assertTrue(wait_until(lambda: tab.evaluate(clock) > started + 0.1, 5), "the audio clock stands still")
            self.assertTrue(wait_until(lambda: tab.evaluate("kordevanTest.sounds.at(-1).loudest") > 0.01, 10),
                            "no samples reach the audio destination")
        finally:
            server.stop()


if __name__ == "__main__":
    board_page.main()
