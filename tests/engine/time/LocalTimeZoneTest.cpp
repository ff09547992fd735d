// Local and universal time by the zone rules, including the hours around clock changes.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/time/DateTimeText.hpp"
#include "engine/time/LocalTimeZone.hpp"
#include "tests/engine/time/ScopedTimeZone.hpp"

namespace engine {
namespace {

DateTime Local(int y, int mo, int d, int h, int mi) {
  return DateTime(y, mo, d, h, mi, 0, 0, DateTimeKind::Local);
}
DateTime Utc(int y, int mo, int d, int h, int mi) {
  return DateTime(y, mo, d, h, mi, 0, 0, DateTimeKind::Utc);
}

TEST(LocalTimeZoneTest, ConvertsBothWaysAndKeepsTheKinds) {
  ScopedTimeZone zone("America/New_York");
  const DateTime winter = ToLocalTime(Utc(2019, 1, 14, 13, 0));
  EXPECT_EQ(winter.Kind(), DateTimeKind::Local);
  EXPECT_EQ(winter, Local(2019, 1, 14, 8, 0));
  const DateTime summer_utc = ToUniversalTime(Local(2019, 7, 14, 8, 0));
  EXPECT_EQ(summer_utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(summer_utc, Utc(2019, 7, 14, 12, 0));
  // Already of the wanted kind: unchanged.
  EXPECT_EQ(ToLocalTime(Local(2019, 7, 14, 8, 0)), Local(2019, 7, 14, 8, 0));
  EXPECT_EQ(ToUniversalTime(Utc(2019, 7, 14, 8, 0)), Utc(2019, 7, 14, 8, 0));
  // Every hour of a year with two clock changes goes there and back unchanged.
  for (DateTime utc = Utc(2019, 1, 1, 0, 0); utc < Utc(2020, 1, 1, 0, 0);
       utc = utc + TimeSpan::FromMinutes(61)) {
    const DateTime local = ToLocalTime(utc);
    if (local >= Local(2019, 11, 3, 1, 0) && local < Local(2019, 11, 3, 2, 0)) continue;
    EXPECT_EQ(ToUniversalTime(local), utc) << FormatRoundTrip(utc);
  }
}

TEST(LocalTimeZoneTest, SkippedAndRepeatedHoursOfClockChanges) {
  ScopedTimeZone zone("America/New_York");
  // 2:30 on 10 March 2019 never showed on New York clocks: the offset before the change.
  EXPECT_EQ(LocalOffset(Local(2019, 3, 10, 2, 30)), -TimeSpan::FromHours(5));
  EXPECT_EQ(LocalOffset(Local(2019, 3, 10, 1, 59)), -TimeSpan::FromHours(5));
  EXPECT_EQ(LocalOffset(Local(2019, 3, 10, 3, 0)), -TimeSpan::FromHours(4));
  // 1:30 on 3 November 2019 showed twice: the standard offset.
  EXPECT_EQ(LocalOffset(Local(2019, 11, 3, 1, 30)), -TimeSpan::FromHours(5));
  EXPECT_EQ(LocalOffset(Local(2019, 11, 3, 0, 59)), -TimeSpan::FromHours(4));
  EXPECT_EQ(LocalOffsetAtUtc(Utc(2019, 11, 3, 5, 30)), -TimeSpan::FromHours(4));
  EXPECT_EQ(LocalOffsetAtUtc(Utc(2019, 11, 3, 6, 30)), -TimeSpan::FromHours(5));
}

TEST(LocalTimeZoneTest, CalendarEndsAndOldOffsetsWithSeconds) {
  ScopedTimeZone zone("Europe/Moscow");
  // Moscow's mean time before 1880 was +2:30:17: held to whole minutes, so the text of a
  // local time reads back as that same time.
  EXPECT_EQ(LocalOffset(Local(1850, 1, 1, 12, 0)), TimeSpan::FromMinutes(150));
  const DateTime old = Local(1850, 1, 1, 12, 0);
  EXPECT_EQ(ParseRoundTrip(FormatRoundTrip(old)), old);
  // Conversions past the calendar's ends stop at them.
  EXPECT_EQ(ToUniversalTime(DateTime(0, DateTimeKind::Local)).Ticks(), 0);
  EXPECT_EQ(ToLocalTime(DateTime(DateTime::MaxValue().Ticks(), DateTimeKind::Utc)).Ticks(),
            DateTime::MaxValue().Ticks());
}

// What the C library says the offset is at `utc`, to whole minutes.
TimeSpan LibraryOffsetAt(DateTime utc) {
  const std::time_t instant = static_cast<std::time_t>(
      (utc.Ticks() - DateTime(1970, 1, 1, 0, 0, 0, 0).Ticks()) / TimeSpan::kTicksPerSecond);
  std::tm parts{};
  localtime_r(&instant, &parts);
  return TimeSpan::FromMinutes((timegm(&parts) - instant) / 60);
}

// Offsets are kept hour by hour: around clock changes, one of them in the middle of an hour,
// every minute reads as the zone rules say, asked in either direction.
TEST(LocalTimeZoneTest, KeptOffsetsAgreeWithTheZoneRulesMinuteByMinute) {
  struct Case {
    const char* zone;
    DateTime from;  // universal time; four hours from here are read
  };
  const Case cases[] = {
      {"America/New_York", Utc(2019, 3, 10, 5, 0)},
      {"America/New_York", Utc(2019, 11, 3, 4, 0)},
      // Kathmandu went from +5:30 to +5:45 at 18:30 universal time.
      {"Asia/Kathmandu", Utc(1985, 12, 31, 16, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ScopedTimeZone zone(c.zone);
    for (int pass = 0; pass < 2; ++pass) {
      for (int minute = 0; minute <= 240; ++minute) {
        const DateTime utc = c.from + TimeSpan::FromMinutes(pass == 0 ? minute : 240 - minute);
        ASSERT_EQ(LocalOffsetAtUtc(utc), LibraryOffsetAt(utc)) << FormatRoundTrip(utc);
      }
    }
  }
  ScopedTimeZone zone("Asia/Kathmandu");
  EXPECT_EQ(LocalOffsetAtUtc(Utc(1985, 12, 31, 18, 29)), TimeSpan::FromMinutes(330));
  EXPECT_EQ(LocalOffsetAtUtc(Utc(1985, 12, 31, 18, 30)), TimeSpan::FromMinutes(345));
}

}  // namespace
}  // namespace engine
