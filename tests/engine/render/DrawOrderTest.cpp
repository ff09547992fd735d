// The sprite draw order as a table: which of two sprites is drawn first (underneath).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/DrawOrder.hpp"

namespace engine {
namespace {

TEST(DrawOrder, SortingOrderThenFartherThenHigher) {
  struct Case {
    const char* what;
    DrawKey a;
    DrawKey b;
    bool a_first;
  };
  const Case cases[] = {
      {"lower sorting order first", {0, 0, 0, 5}, {1, 0, 0, 0}, true},
      {"sorting order beats depth", {2, -9, 0, 0}, {1, 9, 0, 1}, false},
      {"sorting order beats height", {-1, 0, -5, 1}, {0, 0, 5, 0}, true},
      {"farther (larger z) first", {0, 2, 0, 1}, {0, 1, 0, 0}, true},
      {"nearer later", {0, -1, 0, 0}, {0, 0.5f, 0, 1}, false},
      {"depth beats height", {0, 1, -3, 1}, {0, 0, 3, 0}, true},
      {"higher (larger y) first", {0, 0, 1.5f, 1}, {0, 0, 1, 0}, true},
      {"lower later", {0, 0, -2, 0}, {0, 0, -1, 1}, false},
      {"ties keep scene order", {3, 1, 1, 0}, {3, 1, 1, 1}, true},
      {"ties keep scene order, reversed", {3, 1, 1, 7}, {3, 1, 1, 2}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawsBefore(c.a, c.b), c.a_first) << c.what;
    EXPECT_EQ(DrawsBefore(c.b, c.a), !c.a_first) << c.what << " (swapped)";
  }
}

TEST(DrawOrder, SortsAPlotOfTilesBackToFront) {
  // Tiles of one row at the same depth, then a crop above them in sorting order.
  std::vector<DrawKey> keys = {
      {1, 0, -1, 0}, {0, 0, -1, 1}, {0, 0, 1, 2}, {0, 0, 0, 3}, {0, 1, 0, 4},
  };
  std::sort(keys.begin(), keys.end(), DrawsBefore);
  std::vector<std::size_t> order;
  for (const DrawKey& k : keys) order.push_back(k.sceneIndex);
  EXPECT_EQ(order, (std::vector<std::size_t>{4, 2, 3, 1, 0}));
}

}  // namespace
}  // namespace engine
