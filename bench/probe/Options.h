#pragma once
// What one probe session does, from its command line.

#include <optional>
#include <string>
#include <vector>

namespace probe {

struct ClientPoint {
  int x = 0;
  int y = 0;
};

struct Options {
  std::vector<std::string> command;    // the program and its arguments
  int inputEvents = 0;                 // pointer events to send and time; 0: none
  double inputIntervalMs = 1.0;        // between two of them, as a fast mouse sends them
  int sweepEvents = 0;                 // pointer events from panel to panel to send and time; 0: none
  double sweepIntervalMs = 0.5;        // between two of them, as a 2,000 Hz mouse sends them
  bool idle = false;                   // count wake-ups and CPU time while nothing happens
  double idleWaitMs = 10000;           // after the last input or sound, before counting
  double idleSpanMs = 5000;            // how long to count
  ClientPoint click{88, 195};          // where the idle phase's last input and the sound clicks go
  std::optional<std::string> sound;    // the recording a click at `click` plays: time it
  std::string audioFile;               // the FIFO the program's disk audio driver writes to
  std::string preload;                 // a library preloaded into the program, if any
  double settleMs = 500;               // after the first frame, before the start-up memory is read
};

// Throws std::invalid_argument with a usage message.
Options ParseOptions(int argc, char** argv);

}  // namespace probe
