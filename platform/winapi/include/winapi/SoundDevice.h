#pragma once
// Where sndPlaySoundA sends its sounds: a device that plays one PCM clip at a time. Each backend hands
// the sound service its own (SDL audio on the desktop, Web Audio in a browser) before the program runs.

#include <chrono>

#include "winapi/PcmClip.h"

namespace winapi {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Whether the device can play clips of this format; the sound service hands it no others.
  virtual bool Takes(const PcmFormat& format) const = 0;
  // Starts playing the clip (of a format the device takes, with at least one frame), cutting off the one
  // that is sounding, and returns at once. The samples are read in place while they play, so they must
  // outlive the playing. False when no output can be had for it.
  virtual bool Play(const PcmClip& clip) = 0;
  // Stops the clip that is sounding (after a fade short enough not to be heard as one).
  virtual void Stop() = 0;
  virtual bool Sounding() const = 0;
  // Returns when the clip has played.
  virtual void WaitUntilSilent() = 0;
};

// The device the whole program plays its sounds on, handed in by the backend and kept until it hands in
// another; null: no device, and every sound fails quietly.
void UseSoundDevice(SoundDevice* device);
SoundDevice* CurrentSoundDevice();

// The embedded resources may reach memory after the program starts (a page starts it while its recordings
// still download); the sound service is the one that knows whether they are in. From
// HoldSoundsUntilResourcesArrive() on, a sound asked for with SND_MEMORY | SND_ASYNC is kept rather than
// read, the last one asked for replacing any before it, and sndPlaySoundA says it started.
// ResourcesArrived() plays it if they arrived whole within kHeldSoundPatience of its asking, and drops it
// otherwise: a word is wanted with the tap that asked for it, not when the person has moved on. From then
// on sounds play at once, or, if the resources will not come whole, fail.
constexpr std::chrono::milliseconds kHeldSoundPatience{1500};
void HoldSoundsUntilResourcesArrive();
void ResourcesArrived(bool whole);
// False while the resources are on their way, and for good once they did not arrive whole.
bool ResourcesIn();

}  // namespace winapi
