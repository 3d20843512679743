#include "Child.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "Clock.h"

extern char** environ;

namespace probe {

Child::Child(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
  entries.insert(entries.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // The child writes the time it calls execve here; fork itself is not the program's start-up.
  void* shared = mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) throw std::runtime_error("mmap failed");
  auto* execTime = static_cast<volatile double*>(shared);
  *execTime = NAN;

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    *execTime = NowMs();
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) throw std::runtime_error("pidfd_open failed");
  // The child has surely called execve (or failed to) once it is no longer running our code; waiting
  // for the value is enough, as the probe reads it only after the window has shown.
  while (std::isnan(*execTime) && Running()) usleep(50);
  execMs_ = *execTime;
  munmap(shared, sizeof(double));
}

Child::~Child() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    Reap();
  }
  if (pidfd_ >= 0) close(pidfd_);
}

bool Child::Running() const {
  pollfd ready{pidfd_, POLLIN, 0};
  return poll(&ready, 1, 0) == 0;
}

std::optional<double> Child::WaitForEnd(double deadlineMs) {
  for (;;) {
    const double left = deadlineMs - NowMs();
    if (left <= 0) return std::nullopt;
    pollfd ready{pidfd_, POLLIN, 0};
    const int result = poll(&ready, 1, static_cast<int>(std::ceil(left)));
    if (result > 0) {
      const double ended = NowMs();
      Reap();
      return ended;
    }
  }
}

void Child::Reap() {
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  reaped_ = true;
}

}  // namespace probe
