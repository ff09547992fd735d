// The placement grid's rounding to tenths.
#include <gtest/gtest.h>

#include <ostream>

#include "game/placement/Tenth.hpp"

namespace farm {
namespace {

struct TenthCase {
  float in;
  float out;
};
void PrintTo(const TenthCase& c, std::ostream* os) {
  *os << c.in;
}

class TenthRounding : public ::testing::TestWithParam<TenthCase> {};

TEST_P(TenthRounding, TakesTheNearestTenthWithExactHalvesToEven) {
  EXPECT_EQ(Tenth(GetParam().in), GetParam().out) << GetParam().in;
}

INSTANTIATE_TEST_SUITE_P(
    Values, TenthRounding,
    ::testing::Values(TenthCase{0.13f, 0.1f}, TenthCase{0.27f, 0.3f}, TenthCase{-0.27f, -0.3f},
                      // Exact halves in binary go to the even tenth.
                      TenthCase{0.25f, 0.2f}, TenthCase{0.75f, 0.8f}, TenthCase{-0.25f, -0.2f},
                      TenthCase{1.25f, 1.2f},
                      // 0.35f is a little below 0.35 and 0.15f a little above 0.15.
                      TenthCase{0.35f, 0.3f}, TenthCase{0.15f, 0.2f}, TenthCase{3.2f, 3.2f},
                      TenthCase{-1.5f, -1.5f}, TenthCase{0, 0}));

}  // namespace
}  // namespace farm
