/*
 * A listener thread drains the FIFO and appends what it reads to one growing stream, noting the
 * stream's length and the time after each read. Callers take a position with Mark, cause a sound,
 * and then have WaitForClip search the stream from there and turn the place found back into an
 * arrival time. The mutex guards the stream, the arrivals and the time of the last sound, and each
 * read wakes the waiters.
 */
#include "SoundTap.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "Clock.h"

namespace probe {

namespace {

// Enough of a recording's first sound to tell it from any other.
constexpr std::size_t kSignatureBytes = 256;

// Carries a deadline on the probe's clock over to the clock the condition variable waits on, by
// way of the time left.
std::chrono::steady_clock::time_point Until(double deadlineMs) {
  return std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<long long>((deadlineMs - NowMs()) * 1e3));
}

}  // namespace

SoundTap::SoundTap(std::string path) : path_(std::move(path)) {
  // mkfifo fails if the path already exists, so a leftover from an earlier run has to go first.
  unlink(path_.c_str());
  if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the FIFO " + path_);
  // Open for reading and writing: the program's opens never wait for a reader, and its closes bring no
  // end of file.
  fifo_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
  stop_ = eventfd(0, EFD_CLOEXEC);
  if (fifo_ < 0 || stop_ < 0) throw std::runtime_error("cannot open the FIFO " + path_);
  listener_ = std::thread([this] { Listen(); });
}

SoundTap::~SoundTap() {
  const std::uint64_t one = 1;
  // This write is what wakes the listener from its endless poll; without it the join would never
  // return. The descriptors are closed only after the join, since the listener uses them.
  if (write(stop_, &one, sizeof one) != sizeof one) std::terminate();
  listener_.join();
  close(fifo_);
  close(stop_);
  unlink(path_.c_str());
}

void SoundTap::Listen() {
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    pollfd ready[2] = {{fifo_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (poll(ready, 2, -1) < 0) continue;
    if (ready[1].revents) return;
    const ssize_t got = read(fifo_, buffer.data(), buffer.size());
    // Taken before the lock, so that waiting for the mutex does not make the buffer look later
    // than it was.
    const double now = NowMs();
    if (got <= 0) continue;
    std::lock_guard lock(mutex_);
    stream_.insert(stream_.end(), buffer.begin(), buffer.begin() + got);
    if (std::any_of(buffer.begin(), buffer.begin() + got, [](std::uint8_t byte) { return byte != 0; })) {
      lastSoundMs_ = now;
    }
    arrivals_.push_back({stream_.size(), now});
    arrived_.notify_all();
  }
}

std::size_t SoundTap::Mark() {
  std::lock_guard lock(mutex_);
  return stream_.size();
}

// Looks for the clip's first sounding bytes exactly as they are in the file, since leading silence
// would match any silence. `from` must not be past the stream's end, which holds for a value from
// Mark because the stream only grows.
std::optional<double> SoundTap::WaitForClip(const WaveClip& clip, std::size_t from, double deadlineMs) {
  const auto signatureBegin = clip.samples.begin() + static_cast<std::ptrdiff_t>(clip.leadingSilenceBytes);
  const auto signatureEnd = signatureBegin + static_cast<std::ptrdiff_t>(
                                                 std::min(kSignatureBytes, clip.samples.size() - clip.leadingSilenceBytes));
  std::unique_lock lock(mutex_);
  std::size_t searched = from;
  const auto deadline = Until(deadlineMs);
  for (;;) {
    const auto found = std::search(stream_.begin() + static_cast<std::ptrdiff_t>(searched), stream_.end(),
                                   signatureBegin, signatureEnd);
    if (found != stream_.end()) {
      const auto soundAt = static_cast<std::size_t>(found - stream_.begin());
      // A recording that began before the click was not this click's.
      if (soundAt < from + clip.leadingSilenceBytes) return std::nullopt;
      // With 1000 bytes of leading silence and the sound found at 9000, the clip began at 8000; if
      // buffers ended at 4096 and 8192, the second is the one that held its start.
      const std::size_t clipStart = soundAt - clip.leadingSilenceBytes;
      const auto arrival = std::find_if(arrivals_.begin(), arrivals_.end(),
                                        [&](const Arrival& a) { return a.end > clipStart; });
      return arrival->ms;
    }
    // The signature may straddle what has come and what is coming.
    const std::size_t overlap = static_cast<std::size_t>(signatureEnd - signatureBegin);
    // With 10000 bytes in and a 256-byte signature, the next search starts at 9744, but never
    // before `from`.
    searched = std::max(searched, stream_.size() > overlap ? stream_.size() - overlap : std::size_t{0});
    if (arrived_.wait_until(lock, deadline) == std::cv_status::timeout) return std::nullopt;
  }
}

// Each new sound moves the target: after a sound at 5000, a wait for 300 ms of silence wakes at
// 5300 and checks again. False means the deadline came first.
bool SoundTap::WaitForSilence(double silentMs, double deadlineMs) {
  std::unique_lock lock(mutex_);
  for (;;) {
    const double now = NowMs();
    if (now - lastSoundMs_ >= silentMs) return true;
    if (now >= deadlineMs) return false;
    arrived_.wait_until(lock, Until(std::min(deadlineMs, lastSoundMs_ + silentMs)));
  }
}

}  // namespace probe
