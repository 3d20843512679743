#include "vcl/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "vcl/DeviceScale.h"

namespace {

using H = THorizontalPlacement;
using V = TVerticalPlacement;

struct PlacementCase {
  H horizontal;
  V vertical;
  TSize extent;
  TPoint expected;
};

TEST(TextLayoutTest, PlacesTheTextAsAsked) {
  const TRect area{10, 20, 110, 60};  // 100 x 40
  const std::vector<PlacementCase> cases = {
      {H::Left, V::Top, {30, 10}, {10, 20}},
      {H::Center, V::Center, {30, 10}, {45, 35}},
      {H::Right, V::Bottom, {30, 10}, {80, 50}},
      {H::Center, V::Top, {31, 11}, {44, 20}},  // an odd leftover goes to the far side
      {H::Center, V::Center, {120, 50}, {0, 15}},  // too large: overhangs both sides evenly
      {H::Right, V::Bottom, {120, 50}, {-10, 10}},
      {H::Left, V::Top, {120, 50}, {10, 20}},
  };
  for (const auto& c : cases) {
    TTextPlacement placement;
    placement.Horizontal = c.horizontal;
    placement.Vertical = c.vertical;
    EXPECT_EQ(vcl::PlaceText(area, c.extent, placement), c.expected)
        << static_cast<int>(c.horizontal) << "," << static_cast<int>(c.vertical) << " " << c.extent.cx;
  }
}

// A text 10 pixels wide per size unit, plus a fixed margin that makes the proportional guess too large.
int WidthAt(int size) { return size * 10 + 7; }

TEST(TextLayoutTest, ShrinksToTheLargestSizeThatFits) {
  EXPECT_EQ(vcl::FittingSize(12, 200, WidthAt), 12);   // fits as it is
  EXPECT_EQ(vcl::FittingSize(12, 127, WidthAt), 12);   // exactly
  EXPECT_EQ(vcl::FittingSize(12, 126, WidthAt), 11);
  EXPECT_EQ(vcl::FittingSize(12, 60, WidthAt), 5);     // the guess (5) fits: 57
  EXPECT_EQ(vcl::FittingSize(12, 56, WidthAt), 4);     // the guess (5) is 57: one step down
  EXPECT_EQ(vcl::FittingSize(12, 26, WidthAt), 1);     // the guess (2) is 27: down to the last size
  EXPECT_EQ(vcl::FittingSize(12, 3, WidthAt), 1);      // nothing fits: never below 1
  EXPECT_EQ(vcl::FittingSize(12, 0, WidthAt), 12);     // no room at all: nothing to fit to
}

TEST(TextLayoutTest, ScaleRoundsEveryEdgeTheSameWay) {
  const vcl::DeviceScale scale = vcl::DeviceScale::FromFactor(1.5);
  EXPECT_EQ(scale.PixelsPerInch(), 144);
  EXPECT_EQ(scale.ToDevice(TRect{1, 3, 5, 7}), (TRect{2, 5, 8, 11}));
  EXPECT_EQ(scale.ToDesign(4.5), 3);
  EXPECT_EQ(scale.ToDesign(4.4), 2);
  // Design 2 is device [3, 5), design 3 is [5, 6): the pixel at 4 is 2's, wherever in it the point falls.
  EXPECT_EQ(scale.DesignAtPixel(4.0), 2);
  EXPECT_EQ(scale.DesignAtPixel(4.5), 2);
  EXPECT_EQ(scale.DesignAtPixel(4.99), 2);
  EXPECT_EQ(scale.DesignAtPixel(5.0), 3);
  EXPECT_EQ(scale.DesignAtPixel(-1.5), -1);  // device [-2, 0)
  EXPECT_EQ(scale.DesignCovering(7), 5);
  EXPECT_TRUE(vcl::DeviceScale().IsIdentity());
  EXPECT_EQ(vcl::DeviceScale(120).ToDevice(3), 4);  // 3.75
}

}  // namespace
