/*
 * Places a text by the same arithmetic on both axes, and finds a smaller font size by calling the
 * caller's measure.
 */
#include "vcl/TextLayout.h"

#include <algorithm>

namespace vcl {

namespace {

int Place(int start, int room, int size, bool center, bool end) {
  if (center) return start + (room - size) / 2;
  if (end) return start + room - size;
  return start;
}

}  // namespace

TPoint PlaceText(const TRect& area, TSize extent, const TTextPlacement& placement) {
  return {Place(area.Left, area.Width(), extent.cx, placement.Horizontal == THorizontalPlacement::Center,
                placement.Horizontal == THorizontalPlacement::Right),
          Place(area.Top, area.Height(), extent.cy, placement.Vertical == TVerticalPlacement::Center,
                placement.Vertical == TVerticalPlacement::Bottom)};
}

int FittingSize(int size, int room, const std::function<int(int size)>& widthAt) {
  const int naturalWidth = widthAt(size);
  if (naturalWidth <= room || room <= 0) return size;
  // The division rounds down: size 12, width 70 and room 50 give 8. The return above leaves
  // naturalWidth greater than a positive room, so it is not zero here.
  int fitting = std::max(1, size * room / naturalWidth);
  while (fitting > 1 && widthAt(fitting) > room) --fitting;
  return fitting;
}

}  // namespace vcl
