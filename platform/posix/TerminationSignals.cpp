#include "posix/TerminationSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "vcl/SysUtils.h"

namespace posix {

TerminationSignals::TerminationSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_);
  descriptor_ = signalfd(-1, &signals_, SFD_NONBLOCK | SFD_CLOEXEC);
  if (descriptor_ < 0) {
    const int error = errno;
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    throw Exception("Cannot watch for the signals that end the program: " + std::string(std::strerror(error)));
  }
}

TerminationSignals::~TerminationSignals() {
  // One still pending would end the process by its default action once unblocked: the end asked for is
  // already under way.
  Take();
  close(descriptor_);
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool TerminationSignals::Take() {
  bool taken = false;
  signalfd_siginfo info{};
  while (read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) taken = true;
  return taken;
}

}  // namespace posix
