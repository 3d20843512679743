#pragma once
// What the audio device plays, buffer by buffer: the clip that is sounding, read straight from its
// bytes, and, when a new clip cuts it off, a fade of a few milliseconds that keeps the cut from
// clicking. Not synchronised: the device calls it under its lock.

#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/Fade.h"
#include "winapi/PcmClip.h"

namespace audio {

using winapi::PcmFormat;
using winapi::SampleEncoding;

class ClipMixer {
 public:
  explicit ClipMixer(PcmFormat format);

  // Plays `samples` (whole frames in the mixer's format) from their start. A clip that has begun to
  // sound fades out first, so the new one begins at most one fade later, with its samples untouched.
  void Start(std::span<const std::uint8_t> samples);
  // Fades out the clip that is sounding.
  void Stop();
  // Fills `buffer` with the next samples to sound: the fade, then the clip, then silence.
  void Render(std::span<std::uint8_t> buffer);
  bool Sounding() const { return !fading_.empty() || !clip_.empty(); }
  const PcmFormat& Format() const { return format_; }

 private:
  std::size_t RenderFade(std::span<std::uint8_t> buffer);
  void ScaleSample(const std::uint8_t* from, std::uint8_t* to, std::int64_t numerator, std::int64_t denominator) const;

  PcmFormat format_;
  std::size_t frameBytes_;
  std::size_t fadeFrames_;
  std::span<const std::uint8_t> clip_;  // what is left of the clip
  bool clipBegun_ = false;
  std::span<const std::uint8_t> fading_;  // what is left of the fade's source
  std::size_t fadeDone_ = 0;              // frames of the fade already rendered
};

}  // namespace audio
