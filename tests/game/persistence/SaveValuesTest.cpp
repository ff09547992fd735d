// The save document's value forms: coordinates rounded with ties to even and printed in their
// shortest form, and readers that take what the writer writes whatever the device's culture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/persistence/SaveValues.hpp"

namespace farm {
namespace {

struct RoundedCase {
  float value;
  int decimals;
  const char* text;
};

TEST(SaveValues, CoordinatesRoundToTheirDecimalsWithTiesToEven) {
  const float inf = std::numeric_limits<float>::infinity();
  const RoundedCase cases[] = {
      {1.25f, 1, "1.2"},    // a tie goes to the even digit
      {3.75f, 1, "3.8"},    // ... up as well as down
      {2.35f, 1, "2.3"},    // the float lies just below 2.35
      {-0.05f, 1, "-0.1"},  // the float lies just beyond -0.05
      {-0.04f, 1, "-0"},    // negative zero keeps its sign
      {4.0f, 1, "4"},
      {1.5f, 1, "1.5"},
      {-2.0f, 1, "-2"},
      {0.5f, 1, "0.5"},
      {-2.25f, 2, "-2.25"},
      {1.005f, 2, "1"},  // the float lies below 1.005
      {0.125f, 2, "0.12"},
      {12345.67f, 2, "12345.67"},
      {1000000.0f, 1, "1000000"},  // no exponent for a plain large value
      {inf, 1, "INF"},
      {-inf, 2, "-INF"},
  };
  for (const RoundedCase& c : cases) {
    EXPECT_EQ(RoundedText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
  }
}

TEST(SaveValues, SinglePrecisionIsTheShortestTextOfTheFloat) {
  const std::pair<float, const char*> cases[] = {{0.25f, "0.25"}, {3.75f, "3.75"}, {6.8f, "6.8"},
                                                 {-1.2f, "-1.2"}, {0.1f, "0.1"},   {-3.0f, "-3"},
                                                 {1e-3f, "0.001"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(SingleText(value), text);
    EXPECT_EQ(ReadSingle(text), value) << text;
  }
}

TEST(SaveValues, EveryWrittenCoordinateReadsBack) {
  for (float v : {1.25f, -0.04f, 2.35f, 123.456f, -7.77f}) {
    for (int decimals : {1, 2}) {
      const std::string text = RoundedText(v, decimals);
      const auto back = ReadSingle(text);
      ASSERT_TRUE(back.has_value()) << text;
      const double scale = decimals == 1 ? 10 : 100;
      EXPECT_EQ(*back, static_cast<float>(std::nearbyint(double(v) * scale) / scale)) << text;
    }
  }
  EXPECT_EQ(ReadSingle("-0"), 0.0f);
  EXPECT_EQ(ReadSingle("INF"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ReadSingle("-INF"), -std::numeric_limits<float>::infinity());
}

TEST(SaveValues, ReadersTakeBlanksAndSignsAndRefuseOtherForms) {
  EXPECT_EQ(ReadInteger(" 2350 "), 2350);
  EXPECT_EQ(ReadInteger("-40"), -40);
  EXPECT_EQ(ReadInteger("+6"), 6);
  EXPECT_EQ(ReadInteger("2147483647"), 2147483647);
  for (const char* bad : {"", " ", "1.5", "12a", "0x10", "2147483648", "+-1", "1 2"}) {
    EXPECT_FALSE(ReadInteger(bad).has_value()) << bad;
  }
  EXPECT_EQ(ReadSingle(" 1.5\t"), 1.5f);
  EXPECT_EQ(ReadSingle("+2"), 2.0f);
  for (const char* bad : {"", "1,5", "abc", "1.5x", "NaN", "--1"}) {
    EXPECT_FALSE(ReadSingle(bad).has_value()) << bad;
  }
  EXPECT_EQ(ReadBoolean("true"), true);
  EXPECT_EQ(ReadBoolean(" FALSE "), false);
  EXPECT_EQ(ReadBoolean("True"), true);
  for (const char* bad : {"", "1", "yes", "tru"}) EXPECT_FALSE(ReadBoolean(bad).has_value()) << bad;
  EXPECT_EQ(IntegerText(-12), "-12");
  EXPECT_EQ(BooleanText(false), "false");
}

}  // namespace
}  // namespace farm
