/*
 * Small value types for points, sizes and rectangles, with rectangle arithmetic in which an
 * inverted result simply counts as empty.
 */
#pragma once
// Geometry in pixels of a client area: rectangles are half-open, Right and Bottom lie just outside.

#include <algorithm>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint point) const {
    return point.X >= Left && point.X < Right && point.Y >= Top && point.Y < Bottom;
  }
  // Rectangles that only share an edge do not intersect: Right 10 against Left 10 leaves zero
  // width.
  bool Intersects(const TRect& other) const { return !Intersection(other).IsEmpty(); }
  // Disjoint rectangles give inverted edges, not zeros: spans 0..10 and 20..30 give Left 20, Right
  // 10, Width -10, so check IsEmpty before using the size.
  TRect Intersection(const TRect& other) const {
    return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
            std::min(Bottom, other.Bottom)};
  }
  // The bounding box of both; an empty side is skipped, or a default rectangle would stretch the
  // result to the origin.
  TRect Union(const TRect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }
  TRect Inflated(int by) const { return {Left - by, Top - by, Right + by, Bottom + by}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
