// Placing rectangles on the shelves of an atlas page: nothing handed out overlaps, freed
// places are used again, and a page with nothing left on it starts again from the top.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/ShelfPacker.hpp"

namespace engine {
namespace {

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, RectanglesHandedOutNeverOverlapAndStayInThePage) {
  ShelfPacker packer(256, 256);
  std::mt19937 random(7);
  std::vector<PixelRect> out;
  int refused = 0;
  for (int step = 0; step < 4000; ++step) {
    // Mostly lines of text of a few heights, some pictures; a third of the steps free one.
    if (!out.empty() && random() % 3 == 0) {
      const std::size_t i = random() % out.size();
      packer.Free(out[i]);
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const int heights[] = {12, 18, 18, 24, 40};
    const int h = heights[random() % 5];
    const int w = 4 + static_cast<int>(random() % 90);
    const std::optional<PixelRect> put = packer.Put(w, h);
    if (!put) {
      ++refused;
      continue;
    }
    EXPECT_EQ(put->w, w);
    EXPECT_EQ(put->h, h);
    ASSERT_GE(put->x, 0);
    ASSERT_GE(put->y, 0);
    ASSERT_LE(put->x + w, 256);
    ASSERT_LE(put->y + h, 256);
    for (const PixelRect& other : out) {
      ASSERT_FALSE(Overlap(*put, other)) << "step " << step;
    }
    out.push_back(*put);
  }
  EXPECT_GT(refused, 0) << "the page filled up at some point";
  EXPECT_EQ(packer.used(), out.size());
  std::int64_t area = 0;
  for (const PixelRect& r : out) area += static_cast<std::int64_t>(r.w) * r.h;
  EXPECT_EQ(packer.usedArea(), area);
}

TEST(ShelfPacker, AFreedPlaceIsUsedAgainAndAnEmptyPageStartsOver) {
  ShelfPacker packer(100, 40);
  // Two shelves of 20 rows fill the page.
  const auto a = packer.Put(60, 20);
  const auto b = packer.Put(40, 20);
  const auto c = packer.Put(100, 20);
  ASSERT_TRUE(a && b && c);
  EXPECT_FALSE(packer.Put(10, 10)) << "no room left";
  // A counter's new line of the same height takes the old one's place.
  packer.Free(*b);
  const auto again = packer.Put(35, 20);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, b->x);
  EXPECT_EQ(again->y, b->y);
  // A shelf left empty takes a rectangle of another height.
  packer.Free(*c);
  const auto low = packer.Put(90, 12);
  ASSERT_TRUE(low);
  EXPECT_EQ(low->y, c->y);
  // Nothing left on the page: it starts again at its top left.
  packer.Free(*a);
  packer.Free(*again);
  packer.Free(*low);
  EXPECT_TRUE(packer.empty());
  const auto first = packer.Put(100, 40);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->x, 0);
  EXPECT_EQ(first->y, 0);
}

TEST(ShelfPacker, WhatCannotFitIsRefused) {
  ShelfPacker packer(64, 64);
  EXPECT_FALSE(packer.Put(65, 10));
  EXPECT_FALSE(packer.Put(10, 65));
  EXPECT_FALSE(packer.Put(0, 10));
  EXPECT_TRUE(packer.Put(64, 64));
  EXPECT_FALSE(packer.Put(1, 1));
}

}  // namespace
}  // namespace engine
