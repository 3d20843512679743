/*
 * Reads a process's counters from /proc into a sample, and works out CPU time and wake-ups from
 * the difference between two samples. Threads are matched by their id: one found only in the later
 * sample counts in full, while one found only in the earlier has taken its counters with it and
 * needs a substitute. The counters are unsigned, so the earlier sample has to be passed first.
 */
#include "ProcessStats.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace probe {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes the first match, which matters for "voluntary_ctxt_switches": that text is also the tail
// of the nonvoluntary line, which the kernel prints after it. A missing field gives 0, and stoull
// skips the blanks before the number and stops at a unit after it.
std::uint64_t StatusField(const std::string& status, const std::string& name) {
  const auto at = status.find(name + ":");
  if (at == std::string::npos) return 0;
  return std::stoull(status.substr(at + name.size() + 1));
}

std::uint64_t CpuTicks(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command name, which may hold spaces, end with ')'.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  std::uint64_t utime = 0, stime = 0;
  // The first field after the name is the state, number 3 in the kernel's count, which makes utime
  // 14 and stime 15.
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stoull(field);
    if (index == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return utime + stime;
}

}  // namespace

ProcessSample SampleProcess(pid_t pid) {
  ProcessSample sample;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  // If the directory cannot be opened, the sample simply has no threads.
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const std::string task = tasks + "/" + entry->d_name;
      const std::string status = ReadFile(task + "/status");
      const std::string schedstat = ReadFile(task + "/schedstat");
      if (status.empty() || schedstat.empty()) continue;  // ended while being read
      ThreadSample thread;
      // stoull stops at the first blank, so this is only the first number in schedstat, the time
      // spent running.
      thread.runNs = std::stoull(schedstat);
      thread.switches = StatusField(status, "voluntary_ctxt_switches") + StatusField(status, "nonvoluntary_ctxt_switches");
      sample.threads[static_cast<pid_t>(std::stol(entry->d_name))] = thread;
    }
    closedir(dir);
  }
  sample.cpuTicks = CpuTicks(pid);
  return sample;
}

// Sums the nanoseconds of the threads in the later sample, then looks for one that has gone. If
// there is one, the larger of that sum and the tick difference is returned, because ticks are
// coarse and may fall short of what the survivors alone used: at 100 ticks a second, one tick is
// 10 ms, and survivors with 12.4 ms win.
double CpuMsBetween(const ProcessSample& before, const ProcessSample& after) {
  std::uint64_t ns = 0;
  for (const auto& [tid, thread] : after.threads) {
    const auto earlier = before.threads.find(tid);
    ns += thread.runNs - (earlier == before.threads.end() ? 0 : earlier->second.runNs);
  }
  const double survivorsMs = static_cast<double>(ns) / 1e6;
  for (const auto& [tid, thread] : before.threads) {
    if (!after.threads.contains(tid)) {
      const double ticksMs =
          static_cast<double>(after.cpuTicks - before.cpuTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
      return std::max(survivorsMs, ticksMs);
    }
  }
  return survivorsMs;
}

double CpuMsSoFar(const ProcessSample& sample) {
  std::uint64_t ns = 0;
  for (const auto& [tid, thread] : sample.threads) ns += thread.runNs;
  const double ticksMs = static_cast<double>(sample.cpuTicks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  // Threads that have ended are only in the tick count.
  return std::max(static_cast<double>(ns) / 1e6, ticksMs);
}

// A thread missing from either sample gives 0, the same as one that did not run.
double ThreadCpuMsBetween(const ProcessSample& before, const ProcessSample& after, pid_t tid) {
  const auto earlier = before.threads.find(tid);
  const auto later = after.threads.find(tid);
  if (earlier == before.threads.end() || later == after.threads.end()) return 0;
  return static_cast<double>(later->second.runNs - earlier->second.runNs) / 1e6;
}

// A thread going from 40 to 47 switches, a new one with 3 and one that ended make 7 + 3 + 1 = 11.
// A thread that both started and ended between the samples is in neither and adds nothing.
std::uint64_t WakeupsBetween(const ProcessSample& before, const ProcessSample& after) {
  std::uint64_t wakeups = 0;
  for (const auto& [tid, thread] : after.threads) {
    const auto earlier = before.threads.find(tid);
    wakeups += thread.switches - (earlier == before.threads.end() ? 0 : earlier->second.switches);
  }
  for (const auto& [tid, thread] : before.threads) {
    if (!after.threads.contains(tid)) ++wakeups;
  }
  return wakeups;
}

// Gives 0 when the status file cannot be read or has no such field.
long PeakResidentKb(pid_t pid) {
  return static_cast<long>(StatusField(ReadFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM"));
}

}  // namespace probe
