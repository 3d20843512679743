#pragma once
// On Windows the program's sound call is the system's own sndPlaySoundA, from winmm.

#include <windows.h>

#include <mmsystem.h>
