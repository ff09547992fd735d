// Duration text in both directions.
#include <gtest/gtest.h>

#include <limits>

#include "engine/time/DurationText.hpp"

namespace engine {
namespace {

// Durations are printed and parsed against literal text of the form
// days.hours:minutes:seconds.fraction, with days and fraction left out when zero. This helper sums
// the parts, so expected spans can be read next to their text, and its last argument adds single
// ticks. What is printed must parse back to the same span.
TimeSpan Span(int days, int hours, int minutes, int seconds, std::int64_t ticks = 0) {
  return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
         TimeSpan::FromSeconds(seconds) + TimeSpan(ticks);
}

TEST(DurationTextTest, FormatsDaysAndFractionOnlyWhenPresent) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  // The last two rows are the ends of the 64-bit tick range. The lowest value has no positive
  // counterpart, so its sign cannot be handled by plain negation.
  const Case cases[] = {
      {TimeSpan(), "00:00:00"},
      {TimeSpan::FromSeconds(90), "00:01:30"},
      {Span(1, 2, 3, 4), "1.02:03:04"},
      {Span(0, 23, 59, 59), "23:59:59"},
      {TimeSpan::FromSeconds(0.5), "00:00:00.5000000"},
      {TimeSpan(1), "00:00:00.0000001"},
      {Span(12, 0, 0, 1, 1'234'567), "12.00:00:01.1234567"},
      {-TimeSpan::FromSeconds(0.5), "-00:00:00.5000000"},
      {-Span(1, 2, 3, 4), "-1.02:03:04"},
      {TimeSpan(std::numeric_limits<std::int64_t>::max()), "10675199.02:48:05.4775807"},
      {TimeSpan(std::numeric_limits<std::int64_t>::min()), "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.span), c.text);
}

TEST(DurationTextTest, ReadsBackWhatItPrintsAndShortFractions) {
  const TimeSpan spans[] = {TimeSpan(),  TimeSpan::FromSeconds(90), Span(1, 2, 3, 4),
                            TimeSpan(1), -Span(3, 4, 5, 6, 70),     Span(10675198, 0, 0, 0)};
  for (const TimeSpan& span : spans) {
    EXPECT_EQ(ParseDuration(FormatDuration(span)), span) << FormatDuration(span);
  }
  // Digits after the point count by place, as if filled with zeros on the right: .5 is 500 ms and
  // .05 is 50 ms.
  EXPECT_EQ(ParseDuration("00:00:00.5"), TimeSpan::FromMilliseconds(500));
  EXPECT_EQ(ParseDuration("00:00:00.05"), TimeSpan::FromMilliseconds(50));
  EXPECT_EQ(ParseDuration("0:1:30"), TimeSpan::FromSeconds(90));
  EXPECT_EQ(ParseDuration(" 2.00:00:00 "), TimeSpan::FromDays(2));
}

TEST(DurationTextTest, RefusesOtherText) {
  // Hours stop at 23 because further ones belong in the day part, and 999999999 days exceed the
  // tick range, which ends near 10,675,199 days.
  const char* bad[] = {
      "",          "90",           "00:90",     "00:01:60",           "24:00:00",
      "00:60:00",  "1.24:00:00",   "00:00:00.", "00:00:00.12345678",  "--00:00:01",
      "+00:00:01", "1.02:03:04 x", "100:00:00", "999999999.00:00:00", "1..02:03:04"};
  for (const char* text : bad) EXPECT_FALSE(ParseDuration(text).has_value()) << text;
}

}  // namespace
}  // namespace engine
