#include "posix/SignalWake.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <string>

#include "vcl/SysUtils.h"

namespace posix {

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM};

// What the handler may touch: a flag and the pipe's write end.
std::atomic<bool> quitRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");
int readEnd = -1;
int writeEnd = -1;
struct sigaction replaced[std::size(kQuitSignals)];

extern "C" void RequestQuit(int) {
  const int savedErrno = errno;
  quitRequested = true;
  // Full means a byte is already there to wake the loop.
  [[maybe_unused]] const ssize_t written = write(writeEnd, "q", 1);
  errno = savedErrno;
}

}  // namespace

SignalWake::SignalWake() {
  if (readEnd >= 0) throw Exception("The program's signals are already taken over");
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw Exception(std::string("Cannot watch for the signals that ask the program to quit: ") +
                    std::strerror(errno));
  }
  readEnd = ends[0];
  writeEnd = ends[1];
  quitRequested = false;
  struct sigaction action {};
  action.sa_handler = RequestQuit;
  sigemptyset(&action.sa_mask);
  for (int signal : kQuitSignals) sigaddset(&action.sa_mask, signal);
  // Other waits (Xlib's reads, say) go on as if no signal had come; this loop's wait sees the pipe.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &action, &replaced[i]);
}

SignalWake::~SignalWake() {
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) sigaction(kQuitSignals[i], &replaced[i], nullptr);
  close(readEnd);
  close(writeEnd);
  readEnd = writeEnd = -1;
}

int SignalWake::Fd() const { return readEnd; }

bool SignalWake::TakeQuitRequest() {
  if (!quitRequested) return false;
  // The pipe is emptied before the flag is taken: a signal that comes in between leaves a byte that
  // wakes the next wait for nothing, never a request with no byte to wake it.
  char bytes[16];
  while (read(readEnd, bytes, sizeof bytes) > 0) {
  }
  return quitRequested.exchange(false);
}

}  // namespace posix
