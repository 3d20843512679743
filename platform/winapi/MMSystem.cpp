#include "winapi/MMSystem.h"

#include <chrono>
#include <cstdio>

#include "winapi/PlayableClip.h"
#include "winapi/ReportedCall.h"
#include "winapi/SoundDevice.h"

namespace winapi {

namespace {

// Borrowed, not owned: it must outlive its use here, until UseSoundDevice replaces it or sets
// null.
SoundDevice* soundDevice = nullptr;

// Where the embedded resources are: in memory, on their way (with the sound that will play when they come,
// if any, and when it was asked for), or never coming whole.
enum class Arrival { kIn, kOnTheirWay, kMissing };
Arrival arrival = Arrival::kIn;
struct HeldSound {
  LPCSTR sound = nullptr;
  UINT flags = 0;
  std::chrono::steady_clock::time_point askedAt;
};
HeldSound held;

BOOL PlaySoundFile(LPCSTR sound, UINT flags) {
  if (soundDevice == nullptr) {
    return sound == nullptr ? TRUE : FALSE;
  }
  SoundDevice& device = *soundDevice;
  if (sound == nullptr) {
    held.sound = nullptr;
    device.Stop();
    return TRUE;
  }
  if ((flags & SND_MEMORY) == 0 || arrival == Arrival::kMissing) {
    return FALSE;
  }
  if ((flags & SND_NOSTOP) != 0 && (device.Sounding() || held.sound != nullptr)) {
    return FALSE;
  }
  if (arrival == Arrival::kOnTheirWay) {
    // Its bytes are not there to read yet, nor could a synchronous sound wait for them.
    if ((flags & SND_ASYNC) == 0) {
      return FALSE;
    }
    held = {sound, flags, std::chrono::steady_clock::now()};
    return TRUE;
  }
  const ClipCheck check = CheckClipAt(reinterpret_cast<const std::uint8_t*>(sound), device);
  if (!check.refusal.empty()) {
    // The program goes on without the sound; whoever looks into why it is silent is told.
    std::fprintf(stderr, "sndPlaySoundA: %s\n", check.refusal.c_str());
  }
  if (!check.clip || !device.Play(*check.clip)) {
    return FALSE;
  }
  if ((flags & SND_ASYNC) == 0) {
    device.WaitUntilSilent();
  }
  return TRUE;
}

}  // namespace

void UseSoundDevice(SoundDevice* device) { soundDevice = device; }

void HoldSoundsUntilResourcesArrive() {
  arrival = Arrival::kOnTheirWay;
  held = {};
}

void ResourcesArrived(bool whole) {
  const HeldSound waiting = held;
  held = {};
  arrival = whole ? Arrival::kIn : Arrival::kMissing;
  if (whole && waiting.sound != nullptr &&
      std::chrono::steady_clock::now() - waiting.askedAt <= kHeldSoundPatience) {
    PlaySoundFile(waiting.sound, waiting.flags);
  }
}

bool ResourcesIn() { return arrival == Arrival::kIn; }

SoundDevice* CurrentSoundDevice() { return soundDevice; }

}  // namespace winapi

BOOL sndPlaySoundA(LPCSTR sound, UINT flags) {
  return winapi::Reported(winapi::ApiFunction::sndPlaySoundA, winapi::PlaySoundFile(sound, flags), [&] {
    // Only a sound given by name is reported as text; a memory image is no C string, so its
    // address is reported, as null is.
    const bool named = sound != nullptr && (flags & SND_MEMORY) == 0;
    return std::vector<winapi::ApiValue>{named ? winapi::ApiValue(std::string(sound)) : winapi::AsNumber(sound),
                                         winapi::AsNumber(flags)};
  });
}
