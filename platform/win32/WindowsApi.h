#pragma once
// windows.h, as the backend includes it. The system headers define some of the layer's own names as
// macros (RGB and GetRValue..GetBValue, DEFAULT_CHARSET, GREEK_CHARSET, with the same values), which would
// mangle the layer's declarations if they came first: the layer's are read before them.

#include "vcl/Graphics.h"
#include "vcl/Surface.h"

#include <windows.h>

// The system's DrawText is a macro for DrawTextW, which would rename the surface's DrawText wherever a
// canvas implements or calls it; the backend draws text with ExtTextOutW.
#undef DrawText
