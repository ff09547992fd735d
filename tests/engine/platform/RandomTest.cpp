// Uniform integer draws: both ends of the range are reachable, nothing outside is drawn.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "engine/platform/Random.hpp"

namespace engine {
namespace {

TEST(RandomTest, DrawsEveryValueOfTheRangeBothEndsIncluded) {
  Random random(7);
  std::map<int, int> seen;
  for (int i = 0; i < 5000; ++i) ++seen[random.Range(0, 9)];
  // The map sorts its int keys, so ten of them running from 0 to 9 must be exactly the whole
  // range.
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen.begin()->first, 0);
  EXPECT_EQ(seen.rbegin()->first, 9);
  // The standard deviation is about 21, so 350 lies some seven below the mean.
  for (const auto& [value, count] : seen) EXPECT_GT(count, 350) << value;  // 500 expected
}

TEST(RandomTest, NarrowReversedAndWidestRanges) {
  Random random(11);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed bounds still draw from 1 to 3.
    const int r = random.Range(3, 1);
    EXPECT_TRUE(r >= 1 && r <= 3) << r;
    const int n = random.Range(-2, -1);
    EXPECT_TRUE(n == -2 || n == -1) << n;
  }
  const int min = std::numeric_limits<int>::min();
  const int max = std::numeric_limits<int>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // This range holds 2^32 values, a count that overflows a 32-bit integer; a hundred fair draws
    // would practically never share one sign.
    const int r = random.Range(min, max);
    negative |= r < 0;
    positive |= r > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, SameSeedSameDrawsAndDefaultSeedsDiffer) {
  Random a(42), b(42);
  std::vector<int> from_a, from_b;
  for (int i = 0; i < 50; ++i) {
    from_a.push_back(a.Range(0, 1'000'000));
    from_b.push_back(b.Range(0, 1'000'000));
  }
  EXPECT_EQ(from_a, from_b);
  Random c, d;
  std::vector<int> from_c, from_d;
  for (int i = 0; i < 50; ++i) {
    from_c.push_back(c.Range(0, 1'000'000));
    from_d.push_back(d.Range(0, 1'000'000));
  }
  // Whole sequences are compared because single draws from differently seeded generators may
  // coincide by chance.
  EXPECT_NE(from_c, from_d);
}

}  // namespace
}  // namespace engine
