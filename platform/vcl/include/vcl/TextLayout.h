#pragma once
// Where a caption goes: the arithmetic every backend shares, so that a text sits on the same pixel
// whichever system draws it. A backend only measures text and draws it.

#include <functional>

#include "vcl/Graphics.h"
#include "vcl/Types.h"

namespace vcl {

// The top left corner of a text of the given extent within an area, as the placement asks. A text larger
// than the area overhangs it on the far side (start), both sides (centre) or the near side (end).
TPoint PlaceText(const TRect& area, TSize extent, const TTextPlacement& placement);

// The largest font size, at most `size`, at which a text fits in `room` pixels, given how wide the text is
// at a size. Width grows with the size, so the search starts at the proportional guess and steps down
// until the text fits; it never goes below 1. A text that fits, or no room at all, keeps its size.
int FittingSize(int size, int room, const std::function<int(int size)>& widthAt);

}  // namespace vcl
