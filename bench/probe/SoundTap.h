#pragma once
// Listens to what the program plays: SDL's disk audio driver writes each mixed buffer into a FIFO, and a
// thread here reads it and notes when every buffer arrived. From that, the moment a recording's first
// sample was handed to the device.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WaveClip.h"

namespace probe {

class SoundTap {
 public:
  // Makes the FIFO at `path` and starts listening; it stays open across the device's closes and reopens.
  explicit SoundTap(std::string path);
  ~SoundTap();
  SoundTap(const SoundTap&) = delete;
  SoundTap& operator=(const SoundTap&) = delete;

  // How many bytes have been played so far.
  std::size_t Mark();
  // When the buffer holding `clip`'s first sample arrived, for a clip played after byte `from`.
  std::optional<double> WaitForClip(const WaveClip& clip, std::size_t from, double deadlineMs);
  // Returns once nothing but silence has been played for `silentMs`, or nothing at all.
  bool WaitForSilence(double silentMs, double deadlineMs);

 private:
  struct Arrival {
    std::size_t end;  // the stream's length once this buffer was in
    double ms;
  };

  void Listen();

  std::string path_;
  int fifo_ = -1;
  int stop_ = -1;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::uint8_t> stream_;
  std::vector<Arrival> arrivals_;
  double lastSoundMs_ = 0;  // when the last buffer with a sound in it arrived
  std::thread listener_;
};

}  // namespace probe
