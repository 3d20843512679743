#include "sdl/DesktopDialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace sdl {

namespace {

// Starts the program, found on PATH, with the arguments as they are (no shell sees them) and its output
// discarded, so that standard error keeps the program's own message alone; waits for it to end. Returns
// false when it could not be started.
bool RunToEnd(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;

  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

bool ShowDesktopErrorDialog(const std::string& title, const std::string& message) {
  // Plain text: neither zenity's markup nor its backslash escapes apply to the message as written.
  return RunToEnd({"zenity", "--error", "--no-markup", "--title=" + title, "--text=" + message}) ||
         RunToEnd({"kdialog", "--title", title, "--error", message});
}

}  // namespace sdl
