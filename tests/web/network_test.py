"""The page on a slow network: the board shows once the program's code is in, and a tap while the
recordings are still on their way speaks its word as soon as they arrive (soon after it: late_test.py has
them come too late), from the buffer prepared for it."""

import threading
import unittest

import board_page
from board_page import LoadingBoard, into_the_recordings, program_bytes, recording
from chromium import Chromium
from site_server import Fault, SiteServer

# Counts the audio buffers the page makes, and how many it had made when the first word started.
BUFFER_COUNTER = """
(() => {
  window.kordevanBuffers = { made: 0, atFirstWord: null };
  const create = BaseAudioContext.prototype.createBuffer;
  BaseAudioContext.prototype.createBuffer = function (...args) {
    kordevanBuffers.made++;
    return create.apply(this, args);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    if (kordevanBuffers.atFirstWord === null) kordevanBuffers.atFirstWord = kordevanBuffers.made;
    return start.apply(this, args);
  };
})();
"""


class SlowNetworkTest(unittest.TestCase):
    def setUp(self):
        self.recordings_go_on = threading.Event()
        self.server = SiteServer(board_page.ARGS.site)
        self.server.faults["/kordevan.wasm"] = Fault(pause_at=into_the_recordings(program_bytes()),
                                                     resume=self.recordings_go_on)
        self.browser = Chromium(board_page.ARGS.chromium)
        self.tab = self.browser.new_tab()

    def tearDown(self):
        self.recordings_go_on.set()
        self.tab.close()
        self.browser.close()
        self.server.stop()

    def test_a_tap_before_the_recordings_arrive_speaks_once_they_do(self):
        self.tab.add_script(BUFFER_COUNTER)
        board = LoadingBoard(self.tab, self.server.url)
        board.click(7)  # handled once the page has drawn the frames after it
        self.assertEqual(board.sounds(), [])
        self.assertEqual(self.tab.evaluate("kordevanBuffers.made"), 0, "recordings prepared before they were in")
        self.recordings_go_on.set()
        board.wait_for_sounds(1, timeout=10)
        rate, channels, samples = recording(7)
        sound = board.sounds()[0]
        self.assertEqual((sound["sampleRate"], sound["channels"], sound["length"]), (rate, channels, len(samples)))
        self.assertTrue(board.samples(0) == samples, "the word played is not NUM_8.wav")
        # All nineteen were prepared once they were in, before the word started.
        self.assertEqual(self.tab.evaluate("kordevanBuffers.atFirstWord"), 19)
        self.assertEqual(board.console_errors(), [])


if __name__ == "__main__":
    board_page.main()
