/*
 * Checks how text is cut into lines and where those lines land in a rectangle, using a measure of
 * fixed character width so the expected numbers can be worked out by hand. The table of cases goes
 * through BreakLines and compares only the text of the resulting lines. The placing test hands
 * lines from BreakLines on to PlaceLines and compares their top-left corners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::HalfWidthMeasure;

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const TextLine& l : lines) out.push_back(l.text);
  return out;
}

struct BreakCase {
  const char* name;
  std::string text;
  float maxWidth;  // at font size 20 a character is 10 pixels wide
  std::vector<std::string> expected;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksAsExpected) {
  const BreakCase& c = GetParam();
  HalfWidthMeasure measure;
  EXPECT_EQ(Texts(BreakLines(c.text, 20, c.maxWidth, measure)), c.expected);
}

// A maxWidth of 0 turns wrapping off, leaving only the breaks in the text. At 130 pixels "Новый
// уровень" just fits with its 13 characters, though it takes 25 bytes; at 40 pixels the 11 letters
// of "Приветствие" are cut 4, 4 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    ::testing::Values(
        BreakCase{"ExplicitBreaksWithoutWrapping", "Новый\n5 уровень!", 0, {"Новый", "5 уровень!"}},
        BreakCase{"WindowsLineEnds", "a\r\nb", 0, {"a", "b"}},
        BreakCase{"EmptyLinesKept", "a\n\nb", 100, {"a", "", "b"}},
        BreakCase{"WrapsAtSpacesCountingCharactersNotBytes",
                  "Новый уровень достигнут",
                  130,
                  {"Новый уровень", "достигнут"}},
        BreakCase{"FitsExactly", "abc def", 70, {"abc def"}},
        BreakCase{
            "LongWordBrokenBetweenCyrillicLetters", "Приветствие", 40, {"Прив", "етст", "вие"}},
        BreakCase{"TailOfLongWordSharesLine", "abcdef gh", 40, {"abcd", "ef", "gh"}},
        BreakCase{"NarrowerThanOneLetterStillProgresses", "жук", 5, {"ж", "у", "к"}}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextPlacing, AlignmentPlacesLinesInTheRectangle) {
  HalfWidthMeasure measure;
  const std::vector<TextLine> lines = BreakLines("ab\nabcd", 20, 0, measure);
  const ScreenRect rect{100, 50, 200, 100};
  struct Case {
    TextAlignment alignment;
    Vec2 first;
    Vec2 second;
  };
  // The lines are 20 and 40 pixels wide and 20 high each. Centred, the block starts at y = 50 +
  // (100 - 40) / 2 = 80 and its first line at x = 100 + (200 - 20) / 2 = 190.
  const Case cases[] = {
      {TextAlignment::UpperLeft, {100, 50}, {100, 70}},
      {TextAlignment::MiddleCenter, {190, 80}, {180, 100}},
      {TextAlignment::LowerRight, {280, 110}, {260, 130}},
  };
  for (const Case& c : cases) {
    const auto placed = PlaceLines(lines, rect, 20, c.alignment, 1.0f, measure);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].topLeft, c.first) << static_cast<int>(c.alignment);
    EXPECT_EQ(placed[1].topLeft, c.second) << static_cast<int>(c.alignment);
  }
}

TEST(TextPlacing, InvalidUtf8IsStepppedOverByteByByte) {
  const std::string broken = "a\xD0";  // a lead byte with its continuation missing
  EXPECT_EQ(Utf8SequenceLength(broken, 1), 1u);
  EXPECT_EQ(Utf8SequenceLength("\xE2\x82\xAC", 0), 3u);
  HalfWidthMeasure measure;
  // The stray byte counts as one character, so the text is 20 pixels wide and needs two lines of
  // 10.
  EXPECT_EQ(BreakLines(broken, 20, 10, measure).size(), 2u);
}

}  // namespace
}  // namespace engine
