#pragma once
// The sound device in a browser: Web Audio, through the page's audio.js. The page unlocks its audio
// context on the first gesture and, once the recordings are in the program's memory (they may arrive
// after it starts), prepares a buffer for every one, so that the first word starts without a conversion;
// a new clip cuts off the one still sounding, after a fade of a few milliseconds.

#include "winapi/SoundDevice.h"

namespace web {

class WebSoundDevice final : public winapi::SoundDevice {
 public:
  bool Takes(const winapi::PcmFormat& format) const override;
  bool Play(const winapi::PcmClip& clip) override;
  void Stop() override;
  bool Sounding() const override;
  // The browser's thread cannot wait: a clip plays on after this returns.
  void WaitUntilSilent() override {}
};

// Hands every embedded recording the device can play to the page, which prepares its buffer ahead of the
// first play.
void PrepareRecordings(const winapi::SoundDevice& device);

}  // namespace web
