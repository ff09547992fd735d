// Calendar arithmetic of dates, and durations made from float seconds (nearest millisecond).
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/time/DateTime.hpp"
#include "engine/time/DurationText.hpp"
#include "engine/time/TimeSpan.hpp"

namespace engine {
namespace {

// Two kinds of exact arithmetic are held to literal results: float seconds becoming tick counts,
// and calendar steps across month, year and leap-day borders. A duration is first brought to a
// whole millisecond, so 0.0015 s counts as 2 ms and never as 15,000 ticks. Tests are independent
// of each other and of the time zone.
TEST(TimeSpanTest, SecondsGoToTheNearestMillisecondHalvesAwayFromZero) {
  struct Case {
    double seconds;
    std::int64_t milliseconds;
  };
  const Case cases[] = {
      {0.0005, 1},
      {-0.0005, -1},
      {0.0004, 0},
      {-0.0004, 0},
      {0.0015, 2},
      {1.2345, 1235},
      {-1.2345, -1235},
      {90.0, 90'000},
      {0.1, 100},
      {1e-9, 0},
      {86'400.0004, 86'400'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(),
              c.milliseconds * TimeSpan::kTicksPerMillisecond)
        << c.seconds;
  }
  // Half of a growth time is taken in single precision before the conversion.
  const float growth = 10.0f;
  EXPECT_EQ(TimeSpan::FromSeconds(growth * 0.5f), TimeSpan::FromSeconds(5));
  const float odd = 0.003f;  // stored just above 0.003, so half of it is just above 1.5 ms
  EXPECT_EQ(TimeSpan::FromSeconds(odd * 0.5f).Ticks(), 2 * TimeSpan::kTicksPerMillisecond);
  // The value rounds to 12.346 s before printing, and the text then fills the fraction up to seven
  // digits.
  EXPECT_EQ(FormatDuration(TimeSpan::FromSeconds(12.3456f)), "00:00:12.3460000");
}

TEST(DateTimeCalendarTest, LeapYearsAndMonthEnds) {
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2019));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2019, 4), 30);
  // A month outside 1 to 12 yields 0 days and does not throw, unlike the constructor with an
  // impossible date.
  EXPECT_EQ(DateTime::DaysInMonth(2019, 13), 0);

  const DateTime leap_day(2024, 2, 29, 23, 59, 59);
  const DateTime next = leap_day + TimeSpan::FromSeconds(1);
  EXPECT_EQ(next.Month(), 3);
  EXPECT_EQ(next.Day(), 1);
  const DateTime year_end = DateTime(2000, 12, 31) + TimeSpan::FromDays(1);
  EXPECT_EQ(year_end.Year(), 2001);
  EXPECT_EQ(year_end.Day(), 1);
  // The first span starts after 29 February 2000 and has 365 days; the second contains that day
  // and has 366.
  EXPECT_EQ((DateTime(2001, 3, 1) - DateTime(2000, 3, 1)).Days(), 365);
  EXPECT_EQ((DateTime(2000, 3, 1) - DateTime(1999, 3, 1)).Days(), 366);
  EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
  EXPECT_EQ(DateTime::MaxValue().Day(), 31);
  EXPECT_THROW(DateTime(2019, 2, 29), std::invalid_argument);
  EXPECT_THROW(DateTime(1900, 2, 29), std::invalid_argument);
}

}  // namespace
}  // namespace engine
