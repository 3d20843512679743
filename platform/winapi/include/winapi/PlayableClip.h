#pragma once
// A sound file checked against the device that is to play it, before it reaches the device.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "winapi/PcmClip.h"
#include "winapi/SoundDevice.h"

namespace winapi {

struct ClipCheck {
  std::optional<PcmClip> clip;  // the clip, when the device can play it
  // Why a WAVE file cannot be played (no frames, a format the device does not take); empty when it can,
  // and for bytes that are no PCM WAVE file at all, which are refused without a word.
  std::string refusal;
};

// The file's extent comes from its own RIFF header when it is given only by its address.
ClipCheck CheckClip(std::span<const std::uint8_t> file, const SoundDevice& device);
ClipCheck CheckClipAt(const std::uint8_t* file, const SoundDevice& device);

}  // namespace winapi
