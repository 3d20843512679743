#pragma once
// Plays the pronunciation recording of a panel: the recordings are resources of type "WAVE"
// embedded in the executable and named "NUM_1" ... "NUM_19".

#include <string>

// The name of the recording to play; the click handler sets it before calling PlayRecording.
extern std::string SoundName;

// Finds the recording named by SoundName and starts playing it in the background, cutting off
// any recording still sounding. A recording that cannot be found, loaded or locked is skipped
// silently.
void PlayRecording();
