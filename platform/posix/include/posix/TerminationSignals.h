#pragma once
// SIGINT and SIGTERM, the requests to end the program, as a descriptor for the event loop to wait on
// beside its display's. While an instance lives the two are blocked in every thread (threads started later
// inherit the mask), so that neither runs a handler at a moment the loop cannot see: one that comes between
// the loop's last look at its queues and its wait makes the descriptor readable, and the wait ends.

#include <csignal>

namespace posix {

class TerminationSignals {
 public:
  // Make it on the main thread before any other thread starts. Throws Exception, saying why, when the
  // descriptor cannot be made.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Readable once a signal is pending.
  int Descriptor() const { return descriptor_; }
  // Takes the pending signals; returns whether there was one.
  bool Take();

 private:
  sigset_t signals_{};
  sigset_t previousMask_{};
  int descriptor_ = -1;
};

}  // namespace posix
