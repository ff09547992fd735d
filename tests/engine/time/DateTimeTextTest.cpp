// Round-trip date-time text: printing, reading back, and the local zone offset it carries.
#include <gtest/gtest.h>

#include "engine/time/DateTimeText.hpp"
#include "tests/engine/time/ScopedTimeZone.hpp"

namespace engine {
namespace {

// Date-times are printed to round-trip text and read back, with the zone pinned for each test
// because both directions depend on the device's offset at the given date. This helper builds a
// local reading and adds ticks of 100 nanoseconds, which reach below the constructor's
// milliseconds. Printing chooses the suffix by kind: an offset for local, Z for universal, nothing
// for unspecified. Reading turns text with an offset or Z into local time and leaves text without
// one unspecified.
DateTime Local(int y, int mo, int d, int h, int mi, int s, std::int64_t sub_second_ticks = 0) {
  return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local) + TimeSpan(sub_second_ticks);
}

TEST(DateTimeTextTest, FormatsEachKindWithItsSuffixAndTrimmedFraction) {
  ScopedTimeZone zone("Europe/Moscow");
  struct Case {
    DateTime value;
    const char* text;
  };
  // A second has 10,000,000 ticks, so 5,210,000 ticks print as .521 with the trailing zeros cut,
  // while 937,441 ticks print as .0937441 with the leading zero kept. A zero fraction drops the
  // point too.
  const Case cases[] = {
      {Local(2019, 5, 14, 13, 30, 12, 5'210'000), "2019-05-14T13:30:12.521+03:00"},
      {Local(2019, 5, 14, 13, 31, 2, 937'441), "2019-05-14T13:31:02.0937441+03:00"},
      {Local(2019, 5, 14, 13, 30, 12), "2019-05-14T13:30:12+03:00"},
      {Local(2019, 5, 14, 0, 0, 0, 1), "2019-05-14T00:00:00.0000001+03:00"},
      {DateTime(2019, 5, 14, 10, 0, 0, 500, DateTimeKind::Utc), "2019-05-14T10:00:00.5Z"},
      {DateTime(2019, 5, 14, 10, 0, 0, 0, DateTimeKind::Unspecified), "2019-05-14T10:00:00"},
      {DateTime(2024, 2, 29, 23, 59, 59, 999), "2024-02-29T23:59:59.999"},
      {DateTime::MinValue(), "0001-01-01T00:00:00"},
      {DateTime::MaxValue(), "9999-12-31T23:59:59.9999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatRoundTrip(c.value), c.text);
  }
}

// Each block holds one zone and ends before the next begins, so the zones do not overlap. The
// offset has to come from the rules at the printed date, not from today's offset.
TEST(DateTimeTextTest, LocalOffsetFollowsTheZoneRulesAtThatDate) {
  {
    ScopedTimeZone zone("Europe/Moscow");
    // Moscow kept summer time until 2011 and ran at +04:00 from 2011 to 2014.
    EXPECT_EQ(FormatRoundTrip(Local(2010, 1, 15, 12, 0, 0)), "2010-01-15T12:00:00+03:00");
    EXPECT_EQ(FormatRoundTrip(Local(2010, 7, 15, 12, 0, 0)), "2010-07-15T12:00:00+04:00");
    EXPECT_EQ(FormatRoundTrip(Local(2013, 1, 15, 12, 0, 0)), "2013-01-15T12:00:00+04:00");
  }
  {
    ScopedTimeZone zone("UTC");
    // A local time in the UTC zone still prints +00:00 and not Z, because the suffix follows the
    // kind and not the size of the offset.
    EXPECT_EQ(FormatRoundTrip(Local(2019, 5, 14, 13, 30, 12)), "2019-05-14T13:30:12+00:00");
  }
  {
    ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(FormatRoundTrip(Local(2019, 1, 14, 8, 0, 0)), "2019-01-14T08:00:00-05:00");
    EXPECT_EQ(FormatRoundTrip(Local(2019, 7, 14, 8, 0, 0)), "2019-07-14T08:00:00-04:00");
  }
  {
    ScopedTimeZone zone("Asia/Kolkata");
    EXPECT_EQ(FormatRoundTrip(Local(2019, 7, 14, 8, 0, 0)), "2019-07-14T08:00:00+05:30");
  }
}

TEST(DateTimeTextTest, ReadsBackWhatItPrints) {
  ScopedTimeZone zone("Europe/Moscow");
  // The fractions go down to a single tick, and up to 9,999,999 ticks on the last second of 1999,
  // where any rounding would carry into the next year.
  const DateTime values[] = {
      Local(2019, 5, 14, 13, 30, 12, 5'210'000), Local(2019, 5, 14, 13, 31, 2, 937'441),
      Local(2000, 2, 29, 0, 0, 0), Local(1999, 12, 31, 23, 59, 59, 9'999'999),
      DateTime(2019, 5, 14, 10, 0, 0, 0, DateTimeKind::Unspecified) + TimeSpan(1)};
  for (const DateTime& value : values) {
    const std::optional<DateTime> back = ParseRoundTrip(FormatRoundTrip(value));
    ASSERT_TRUE(back.has_value()) << FormatRoundTrip(value);
    EXPECT_EQ(back->Ticks(), value.Ticks()) << FormatRoundTrip(value);
    // The kind is checked apart from the ticks, since a lost suffix would leave the clock reading
    // the same.
    EXPECT_EQ(back->Kind(), value.Kind()) << FormatRoundTrip(value);
  }
}

TEST(DateTimeTextTest, ReadsOffsetsAndUniversalTimeAsLocal) {
  ScopedTimeZone zone("Europe/Moscow");
  // 10:30:12.521 universal time plus Moscow's three hours is 13:30:12.521.
  const std::optional<DateTime> from_utc = ParseRoundTrip("2019-05-14T10:30:12.521Z");
  ASSERT_TRUE(from_utc.has_value());
  EXPECT_EQ(from_utc->Kind(), DateTimeKind::Local);
  EXPECT_EQ(*from_utc, Local(2019, 5, 14, 13, 30, 12, 5'210'000));

  // Written on a device in another zone: the same instant, shown on this device's clock.
  const std::optional<DateTime> from_berlin = ParseRoundTrip("2019-05-14T12:30:12+02:00");
  ASSERT_TRUE(from_berlin.has_value());
  EXPECT_EQ(from_berlin->Kind(), DateTimeKind::Local);
  EXPECT_EQ(*from_berlin, Local(2019, 5, 14, 13, 30, 12));

  // A western offset is added to reach universal time: 23:00 plus 7:30 is 06:30 on the next day,
  // and Moscow's three hours make it 09:30 on 14 May.
  const std::optional<DateTime> west = ParseRoundTrip("2019-05-13T23:00:00-07:30");
  ASSERT_TRUE(west.has_value());
  EXPECT_EQ(*west, Local(2019, 5, 14, 9, 30, 0));

  // Outer white space is skipped. Without a suffix there is no conversion, so the hour stays 10
  // although the zone is Moscow.
  const std::optional<DateTime> plain = ParseRoundTrip("  2019-05-14T10:30:12.5\n");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(*plain, DateTime(2019, 5, 14, 10, 30, 12, 500));
}

TEST(DateTimeTextTest, RefusesMalformedTextAndImpossibleDates) {
  ScopedTimeZone zone("Europe/Moscow");
  // Unlike the culture formats, this one has fixed widths: a one-digit month or offset hour, a
  // missing time or missing seconds all fail. The last date uses full-width digits, which are
  // several bytes each and do not count as digits.
  const char* bad[] = {
      "",
      "2019-05-14",
      "2019-05-14 13:30:12",
      "2019-5-14T13:30:12",
      "2019-05-14T13:30",
      "2019-05-14T24:00:00",
      "2019-05-14T13:60:00",
      "2019-05-14T13:30:60",
      "2019-02-29T00:00:00",  // not a leap year
      "1900-02-29T00:00:00",  // a century not divisible by 400
      "2019-13-01T00:00:00",
      "0000-01-01T00:00:00",
      "2019-05-14T13:30:12.",
      "2019-05-14T13:30:12.12345678",  // finer than the clock counts
      "2019-05-14T13:30:12+3:00",
      "2019-05-14T13:30:12+03:60",
      "2019-05-14T13:30:12+15:00",
      "2019-05-14T13:30:12Zjunk",
      "2019-05-14T13:30:12+03:00 junk",
      "0001-01-01T00:00:00+03:00",  // before the first day of the calendar
      "９９９９-12-31T00:00:00",
  };
  for (const char* text : bad) {
    EXPECT_FALSE(ParseRoundTrip(text).has_value()) << text;
  }
  // These two are the valid counterparts of the refused leap days: 2000 is divisible by 400, and
  // 2024 by 4 but not by 100.
  EXPECT_TRUE(ParseRoundTrip("2000-02-29T00:00:00").has_value());
  EXPECT_TRUE(ParseRoundTrip("2024-02-29T00:00:00").has_value());
}

}  // namespace
}  // namespace engine
