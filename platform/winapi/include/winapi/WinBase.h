#pragma once
// The program's GUI entry point, as Windows declares it. A backend's own main() calls it once the backend
// has handed the layer its platform and the sound service its device.

#include "winapi/WinDef.h"

#define WINAPI

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

constexpr int SW_SHOWDEFAULT = 10;
