#pragma once
// The Windows multimedia sound call: plays a RIFF/WAVE file of PCM samples held in memory.

#include "winapi/WinDef.h"

constexpr UINT SND_SYNC = 0x0000;       // return when the sound has played
constexpr UINT SND_ASYNC = 0x0001;      // return at once; the sound plays in the background
constexpr UINT SND_NODEFAULT = 0x0002;  // no default sound when this one cannot play (there is none anyway)
constexpr UINT SND_MEMORY = 0x0004;     // the argument points at a whole sound file in memory
constexpr UINT SND_NOSTOP = 0x0010;     // do not cut off a sound that is playing; fail instead

// Plays the sound file that `sound` points at (with SND_MEMORY), cutting off any sound of the process
// that is still playing; a null `sound` just stops that sound. Returns TRUE when the sound started
// (with SND_SYNC: when it has played), and FALSE, quietly, when the bytes are not a playable PCM
// WAV file, when it would have to cut a sound off under SND_NOSTOP, or when there is no audio device.
// Sounds named by file or system alias (no SND_MEMORY) are not supported and give FALSE. The bytes
// are read while the sound plays: they must stay valid until it ends.
BOOL sndPlaySoundA(LPCSTR sound, UINT flags);
