#pragma once
// The program under measurement: started with fork and exec (found on PATH if it has no slash), its exec time taken in the child itself
// just before execve, its end watched through a pidfd so that the moment it ends is seen at once.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace probe {

class Child {
 public:
  // `environment` entries ("NAME=value") are added to the probe's own environment.
  Child(const std::vector<std::string>& command, const std::vector<std::string>& environment);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  double ExecMs() const { return execMs_; }
  bool Running() const;

  // Waits for the end until `deadlineMs` on the probe's clock; the time it ended, or nothing.
  std::optional<double> WaitForEnd(double deadlineMs);
  // The exit status once it has ended: the code of a normal exit, 128 + signal otherwise.
  int ExitStatus() const { return status_; }

 private:
  void Reap();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  double execMs_ = 0;
  bool reaped_ = false;
  int status_ = -1;
};

}  // namespace probe
