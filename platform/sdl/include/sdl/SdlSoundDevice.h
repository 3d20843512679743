#pragma once
// The audio device that plays clips, over SDL audio.
//
// The device is opened on the first sound, in that clip's own format (SDL converts for the hardware),
// never earlier, so it costs a program nothing until it makes a sound. A few seconds after the last
// sound has ended it is closed together with SDL's audio subsystem, since an open device wakes its
// thread every buffer and some drivers watch for hot-plugging even with no device open; the next
// sound opens it again. A device that goes away is replaced by the default one on the next sound.
//
// Threads: every call is made on the thread that runs the event loop (SDL wants its subsystems
// started and stopped there). SDL's audio thread reads the clips under the device lock. The idle
// close is not a timer: the event loop waits no longer than IdleCloseDue() and then calls
// CloseIfIdle(), so no other thread ever has to wake the loop.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "audio/ClipMixer.h"
#include "winapi/SoundDevice.h"

namespace sdl {

using winapi::PcmFormat;
using winapi::SampleEncoding;

class SdlSoundDevice final : public winapi::SoundDevice {
 public:
  // `idleClose`: how long the device stays open once the last sound has ended.
  explicit SdlSoundDevice(std::chrono::milliseconds idleClose);
  ~SdlSoundDevice();
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  // SDL takes one to eight channels at any positive rate.
  bool Takes(const PcmFormat& format) const override;
  bool Play(const winapi::PcmClip& clip) override;
  void Stop() override;
  bool Sounding() const override;
  // Returns when the clip has played (or, should the device stall, a second after it should have).
  void WaitUntilSilent() override;
  // Closes the device and the audio subsystem now; the next sound opens them again.
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // When the device falls idle and should be closed; none while it is closed.
  std::optional<std::chrono::steady_clock::time_point> IdleCloseDue() const { return idleCloseDue_; }
  // Closes the device if it has been idle long enough.
  void CloseIfIdle();

 private:
  friend void FillDeviceBuffer(void* self, std::uint8_t* buffer, int length);

  bool OpenFor(const PcmFormat& format);
  void CloseDevice();
  void ForgetIfSdlWasShutDown();
  void SetSounding(bool sounding);

  std::chrono::milliseconds idleClose_;
  bool audioStarted_ = false;
  std::uint32_t device_ = 0;
  std::optional<audio::ClipMixer> mixer_;  // shared with the audio thread under the device lock
  bool mixerSounding_ = false;      // likewise: whether waiters have yet to hear that the clip ended
  std::chrono::steady_clock::time_point soundEnds_;
  std::optional<std::chrono::steady_clock::time_point> idleCloseDue_;

  mutable std::mutex soundingMutex_;
  std::condition_variable silence_;
  bool sounding_ = false;
};

}  // namespace sdl
