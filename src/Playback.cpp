/*
 * Turns the name in SoundName into a playing sound by finding, loading and locking its resource in
 * turn, and gives up at the first null.
 */
#include "Playback.h"

#include "winapi/MMSystem.h"
#include "winapi/Resources.h"

std::string SoundName;

// The lookup's three results: every click overwrites them, and nothing else reads them.
static HRSRC RecordingInfo = nullptr;
static HGLOBAL RecordingHandle = nullptr;
static LPVOID RecordingData = nullptr;

void PlayRecording() {
  RecordingInfo = FindResourceA(nullptr, SoundName.c_str(), "WAVE");
  if (RecordingInfo == nullptr) return;
  RecordingHandle = LoadResource(nullptr, RecordingInfo);
  if (RecordingHandle == nullptr) return;
  RecordingData = LockResource(RecordingHandle);
  if (RecordingData == nullptr) return;
  sndPlaySoundA(static_cast<LPCSTR>(RecordingData), SND_MEMORY | SND_ASYNC);
  // The sound may still be playing here; its bytes belong to the executable and stay readable.
  FreeResource(RecordingHandle);
}
