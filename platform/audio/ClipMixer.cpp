/*
 * Plays one clip at a time into the caller's buffers and fades out a clip that is cut off. Start
 * moves the beginning of the old clip's remainder to fading_; Render finishes that fade before it
 * copies the new clip, then fills up with silence. Clips are held as views, so their samples must
 * stay in memory until played or faded out. Nothing here locks, so calls must not overlap.
 */
#include "audio/ClipMixer.h"

#include <algorithm>
#include <cstring>

namespace audio {

namespace {

// Reads little-endian bytes and extends the sign: ff ff is 65535, which becomes 32767 after the
// exclusive or and -1 after the subtraction.
std::int64_t ReadSigned(const std::uint8_t* p, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    value |= std::uint64_t{p[i]} << (8 * i);
  }
  const std::uint64_t sign = std::uint64_t{1} << (8 * bytes - 1);
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

void WriteSigned(std::int64_t value, std::uint8_t* p, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    p[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
  }
}

}  // namespace

ClipMixer::ClipMixer(PcmFormat format)
    : format_(format),
      frameBytes_(format.BytesPerFrame()),
      fadeFrames_(std::max<std::size_t>(1, static_cast<std::size_t>(format.samplesPerSecond) * kFadeMilliseconds / 1000)) {}

void ClipMixer::Start(std::span<const std::uint8_t> samples) {
  // A clip that has not sounded yet is silent, so it can go without a fade; a fade already running
  // goes on then.
  if (clipBegun_ && !clip_.empty()) {
    fading_ = clip_.first(std::min(clip_.size(), fadeFrames_ * frameBytes_));
    fadeDone_ = 0;
  }
  clip_ = samples;
  clipBegun_ = false;
}

// An empty clip replaces the current one, so a sounding clip still fades out before the silence.
void ClipMixer::Stop() { Start({}); }

void ClipMixer::Render(std::span<std::uint8_t> buffer) {
  std::size_t filled = RenderFade(buffer);
  if (fading_.empty()) {
    const std::size_t copied = std::min(clip_.size(), buffer.size() - filled);
    if (copied > 0) {
      std::memcpy(buffer.data() + filled, clip_.data(), copied);
      clip_ = clip_.subspan(copied);
      // Set only once samples have been copied; Start uses it to decide whether a fade is needed.
      clipBegun_ = true;
      filled += copied;
    }
  }
  // Unsigned 8-bit samples rest at their midpoint, signed ones at zero.
  const std::uint8_t silence = format_.encoding == SampleEncoding::kUnsigned8 ? 0x80 : 0x00;
  std::memset(buffer.data() + filled, silence, buffer.size() - filled);
}

std::size_t ClipMixer::RenderFade(std::span<std::uint8_t> buffer) {
  const std::size_t frames = std::min(fading_.size(), buffer.size()) / frameBytes_;
  const std::size_t sampleBytes = format_.BytesPerSample();
  // A straight ramp from just below full level to just above zero, whatever is left of the source.
  const auto denominator = static_cast<std::int64_t>(fadeFrames_ + 1);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    // With fadeFrames_ at 4 the levels are 4/5, 3/5, 2/5 and 1/5. Counting fadeDone_ lets the ramp
    // continue in the next buffer.
    const auto numerator = static_cast<std::int64_t>(fadeFrames_ - fadeDone_ - frame);
    for (std::size_t at = frame * frameBytes_; at < (frame + 1) * frameBytes_; at += sampleBytes) {
      ScaleSample(fading_.data() + at, buffer.data() + at, numerator, denominator);
    }
  }
  fading_ = fading_.subspan(frames * frameBytes_);
  fadeDone_ += frames;
  return frames * frameBytes_;
}

void ClipMixer::ScaleSample(const std::uint8_t* from, std::uint8_t* to, std::int64_t numerator,
                            std::int64_t denominator) const {
  if (format_.encoding == SampleEncoding::kUnsigned8) {
    *to = static_cast<std::uint8_t>(128 + (std::int64_t{*from} - 128) * numerator / denominator);
    return;
  }
  const std::size_t bytes = format_.BytesPerSample();
  WriteSigned(ReadSigned(from, bytes) * numerator / denominator, to, bytes);
}

}  // namespace audio
