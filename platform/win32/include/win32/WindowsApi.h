#pragma once
// windows.h, as the backend includes it. The system headers define some of the layer's own names as
// macros (RGB and GetRValue..GetBValue, DEFAULT_CHARSET, GREEK_CHARSET, with the same values), which would
// mangle the layer's declarations if they came first: the layer's are read before them.

#include "vcl/Graphics.h"

#include <windows.h>
