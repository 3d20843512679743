#pragma once
// What /proc tells of a running process: each thread's CPU time (in nanoseconds, from schedstat) and
// context switches, the whole process's CPU ticks, and its peak resident memory.

#include <sys/types.h>

#include <cstdint>
#include <map>

namespace probe {

struct ThreadSample {
  std::uint64_t runNs = 0;
  std::uint64_t switches = 0;  // voluntary and involuntary
};

struct ProcessSample {
  std::map<pid_t, ThreadSample> threads;
  std::uint64_t cpuTicks = 0;  // utime + stime of every thread, ended ones included
};

ProcessSample SampleProcess(pid_t pid);

// CPU time between two samples, all threads. A thread that ended in between took its nanoseconds with
// it, so then the coarser tick count of the whole process stands in.
double CpuMsBetween(const ProcessSample& before, const ProcessSample& after);
// CPU time the process has used up to the sample, all threads.
double CpuMsSoFar(const ProcessSample& sample);
// CPU time between two samples of the one thread `tid`.
double ThreadCpuMsBetween(const ProcessSample& before, const ProcessSample& after, pid_t tid);
// Times any thread was woken between two samples: each context switch, the whole count of a thread that
// started, and one for a thread that ended.
std::uint64_t WakeupsBetween(const ProcessSample& before, const ProcessSample& after);

// VmHWM: the most resident memory the process has had, in kilobytes.
long PeakResidentKb(pid_t pid);

}  // namespace probe
