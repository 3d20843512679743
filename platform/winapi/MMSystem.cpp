#include "winapi/MMSystem.h"

#include <optional>

#include "winapi/ReportedCall.h"
#include "winapi/SoundDevice.h"
#include "winapi/WaveReader.h"

namespace winapi {

namespace {

std::optional<SampleEncoding> Encoding(std::uint16_t bitsPerSample) {
  switch (bitsPerSample) {
    case 8: return SampleEncoding::kUnsigned8;
    case 16: return SampleEncoding::kSigned16;
    case 32: return SampleEncoding::kSigned32;
    default: return std::nullopt;  // 24-bit samples: no device takes them
  }
}

// The file's extent comes from its own RIFF header, as a file passed by address gives no other.
std::optional<PcmClip> ClipInMemory(LPCSTR sound) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(sound);
  const auto wave = ReadWave({bytes, static_cast<std::size_t>(RiffFileLength(bytes))});
  if (!wave) {
    return std::nullopt;
  }
  const auto encoding = Encoding(wave->format.bitsPerSample);
  if (!encoding) {
    return std::nullopt;
  }
  return PcmClip{{static_cast<int>(wave->format.samplesPerSecond), wave->format.channels, *encoding}, wave->samples};
}

SoundDevice* soundDevice = nullptr;

// While the resources are on their way: the sound that will play when they are in, if any.
struct HeldSound {
  LPCSTR sound = nullptr;
  UINT flags = 0;
};
std::optional<HeldSound> held;

BOOL PlaySoundFile(LPCSTR sound, UINT flags) {
  if (soundDevice == nullptr) {
    return sound == nullptr ? TRUE : FALSE;
  }
  SoundDevice& device = *soundDevice;
  if (sound == nullptr) {
    if (held) {
      held->sound = nullptr;
    }
    device.Stop();
    return TRUE;
  }
  if ((flags & SND_MEMORY) == 0) {
    return FALSE;
  }
  if ((flags & SND_NOSTOP) != 0 && (device.Sounding() || (held && held->sound != nullptr))) {
    return FALSE;
  }
  if (held) {
    // Its bytes are not there to read yet, nor could a synchronous sound wait for them.
    if ((flags & SND_ASYNC) == 0) {
      return FALSE;
    }
    *held = {sound, flags};
    return TRUE;
  }
  const auto clip = ClipInMemory(sound);
  if (!clip || !device.Play(*clip)) {
    return FALSE;
  }
  if ((flags & SND_ASYNC) == 0) {
    device.WaitUntilSilent();
  }
  return TRUE;
}

}  // namespace

void UseSoundDevice(SoundDevice* device) { soundDevice = device; }

void HoldSoundsUntilResourcesArrive() { held.emplace(); }

void ResourcesArrived(bool whole) {
  const std::optional<HeldSound> waiting = held;
  held.reset();
  if (whole && waiting && waiting->sound != nullptr) {
    PlaySoundFile(waiting->sound, waiting->flags);
  }
}

SoundDevice* CurrentSoundDevice() { return soundDevice; }

}  // namespace winapi

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
  return winapi::Reported(winapi::ApiFunction::sndPlaySoundA, winapi::PlaySoundFile(sound, flags), [&] {
    const bool named = sound != nullptr && (flags & SND_MEMORY) == 0;
    return std::vector<winapi::ApiValue>{named ? winapi::ApiValue(std::string(sound)) : winapi::AsNumber(sound),
                                         winapi::AsNumber(flags)};
  });
}
