// The system clock reads local wall-clock time from the real clock, finer than a millisecond.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/time/LocalTimeZone.hpp"
#include "engine/time/SystemClock.hpp"
#include "tests/engine/time/ScopedTimeZone.hpp"

namespace engine {
namespace {

// The real clock is read under a pinned zone and compared with the C library's universal time,
// which this helper converts to ticks. Subtracting the two gives the zone's offset in seconds, so
// kinds are deliberately mixed. Because the readings happen at different moments and std::time has
// whole seconds, the comparisons allow five seconds.
DateTime UtcFromUnixSeconds(std::time_t seconds) {
  return DateTime(kUnixEpochTicks + static_cast<std::int64_t>(seconds) * TimeSpan::kTicksPerSecond,
                  DateTimeKind::Utc);
}

TEST(SystemClockTest, NowIsLocalWallClockTimeOfTheZone) {
  SystemClock clock;
  {
    ScopedTimeZone zone("UTC");
    const DateTime utc_now = UtcFromUnixSeconds(std::time(nullptr));
    const DateTime now = clock.Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_LT(std::abs((now - utc_now).TotalSeconds()), 5.0);
  }
  {
    // Moscow has kept +03:00 all year since 2014.
    ScopedTimeZone zone("Europe/Moscow");
    const DateTime utc_now = UtcFromUnixSeconds(std::time(nullptr));
    const double ahead = (clock.Now() - utc_now).TotalSeconds();
    EXPECT_NEAR(ahead, 3 * 3600.0, 5.0);
  }
}

TEST(SystemClockTest, NowHasSubMillisecondPrecisionAndDoesNotGoBack) {
  SystemClock clock;
  bool finer_than_millisecond = false;
  DateTime previous = clock.Now();
  // One reading may fall exactly on a whole millisecond, so up to 1000 are tried and the loop ends
  // at the first finer one. Each is also checked against the one before.
  for (int i = 0; i < 1000 && !finer_than_millisecond; ++i) {
    const DateTime now = clock.Now();
    EXPECT_GE(now, previous);
    finer_than_millisecond = now.Ticks() % TimeSpan::kTicksPerMillisecond != 0;
    previous = now;
  }
  EXPECT_TRUE(finer_than_millisecond);
}

}  // namespace
}  // namespace engine
