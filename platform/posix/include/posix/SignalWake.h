#pragma once
// SIGINT and SIGTERM as a descriptor that an event loop polls beside its display's connection, so that a
// signal that comes at any moment, even just before the loop starts its wait, ends that wait. A signal
// asks the program to quit, as a close does.
//
// Free of SDL and of any display's headers: every loop that waits on descriptors of its own uses it.

namespace posix {

class SignalWake {
 public:
  // Takes SIGINT and SIGTERM over from whoever handled them (SDL, say) until it is destroyed. One at a
  // time. Throws Exception when the process has no descriptor left for it.
  SignalWake();
  ~SignalWake();
  SignalWake(const SignalWake&) = delete;
  SignalWake& operator=(const SignalWake&) = delete;

  // Readable once a signal came; stays readable until TakeQuitRequest.
  int Fd() const;
  // Whether a signal came since the last call: asks once per request, and empties the descriptor.
  bool TakeQuitRequest();
};

}  // namespace posix
