"""Left alone after its last word, the page's audio goes to sleep after a few seconds; from then on the page
asks for no frame and no timer and runs no script."""

import time

import board_page
from board_page import BoardTestCase, wait_until

QUIET_SECONDS = 5
# The audio sleeps this long after the last word at most (audio.js), and a little more on a busy machine.
SLEEP_SECONDS = 10 + 3
# The renderer's own counters that a frame or a script would move.
METRICS = ("ScriptDuration", "LayoutCount", "RecalcStyleCount")


class IdleTest(BoardTestCase):
    def metrics(self):
        values = {metric["name"]: metric["value"] for metric in self.tab.call("Performance.getMetrics")["metrics"]}
        return {name: values[name] for name in METRICS}

    def test_nothing_runs_after_the_last_word(self):
        board = self.board
        self.tab.call("Performance.enable")
        board.click(14)
        word = board.wait_for_sounds(1)[0]
        seconds = word["length"] / word["sampleRate"]
        self.assertTrue(wait_until(lambda: board.sounds()[0]["endedAt"] is not None, seconds + 3),
                        "the word never ended")
        # The sleep renders nothing more on the audio thread.
        self.assertTrue(wait_until(lambda: self.tab.evaluate(
            "kordevanTest.contexts.map((context) => context.state).join()") == "suspended", SLEEP_SECONDS),
            "the audio never went to sleep")

        activity = self.tab.evaluate("kordevanTest.activity()")
        metrics = self.metrics()
        time.sleep(QUIET_SECONDS)
        self.assertEqual(self.metrics(), metrics)
        after = self.tab.evaluate("kordevanTest.activity()")
        self.assertEqual(after, activity)
        self.assertEqual((after["pendingFrames"], after["pendingTimers"]), (0, 0))
        self.assertEqual(self.tab.evaluate("kordevanTest.contexts.map((context) => context.state)"), ["suspended"])


if __name__ == "__main__":
    board_page.main()
