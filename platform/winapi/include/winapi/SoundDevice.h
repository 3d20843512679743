#pragma once
// Where sndPlaySoundA sends its sounds: a device that plays one PCM clip at a time. Each backend hands
// the sound service its own (SDL audio on the desktop, Web Audio in a browser) before the program runs.

#include "winapi/PcmClip.h"

namespace winapi {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Starts playing the clip, cutting off the one that is sounding, and returns at once. The samples
  // are read in place while they play, so they must outlive the playing. False when the device cannot
  // play the clip's format or no output can be had for it.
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
// still download). From HoldSoundsUntilResourcesArrive() on, a sound asked for with SND_MEMORY | SND_ASYNC
// is kept rather than read, the last one asked for replacing any before it, and sndPlaySoundA says it
// started; ResourcesArrived() plays it if they arrived whole, or drops it, and sounds play at once again.
void HoldSoundsUntilResourcesArrive();
void ResourcesArrived(bool whole);

}  // namespace winapi
