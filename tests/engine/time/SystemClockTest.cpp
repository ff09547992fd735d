// The system clock reads local wall-clock time from the real clock, finer than a millisecond;
// within a frame it gives the frame's one reading, and every frame reads it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/time/LocalTimeZone.hpp"
#include "engine/time/SystemClock.hpp"
#include "tests/engine/time/ScopedTimeZone.hpp"

namespace engine {
namespace {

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
  for (int i = 0; i < 1000 && !finer_than_millisecond; ++i) {
    const DateTime now = clock.Now();
    EXPECT_GE(now, previous);
    finer_than_millisecond = now.Ticks() % TimeSpan::kTicksPerMillisecond != 0;
    previous = now;
  }
  EXPECT_TRUE(finer_than_millisecond);
}

// Waits until the system clock has moved on by a few milliseconds (no frame is that short
// a read away from the next).
void LetTheClockMove() {
  const auto start = std::chrono::system_clock::now();
  while (std::chrono::system_clock::now() - start < std::chrono::milliseconds(3)) {
  }
}

TEST(SystemClockTest, AFrameGivesOneReadingAndTheNextFrameReadsTheClockAgain) {
  SystemClock clock;
  clock.OnFrame(0.016);
  const DateTime first = clock.Now();
  LetTheClockMove();
  EXPECT_EQ(clock.Now(), first);
  EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);
  clock.OnFrameEnd();
  // Between frames (a pause hook, a page brought back) each read is the time now.
  const DateTime between = clock.Now();
  EXPECT_GT(between, first);
  LetTheClockMove();
  EXPECT_GT(clock.Now(), between);
  clock.OnFrame(0.016);
  const DateTime second = clock.Now();
  EXPECT_GT(second, between);
  EXPECT_EQ(clock.Now(), second);
  clock.OnFrameEnd();
}

TEST(SystemClockTest, EachFrameTakesTheZoneInForceWhenItIsRead) {
  SystemClock clock;
  ScopedTimeZone utc("UTC");
  clock.OnFrame(0.016);
  const DateTime universal = UtcFromUnixSeconds(std::time(nullptr));
  EXPECT_LT(std::abs((clock.Now() - universal).TotalSeconds()), 5.0);
  clock.OnFrameEnd();
  ScopedTimeZone moscow("Europe/Moscow");
  clock.OnFrame(0.016);
  EXPECT_NEAR((clock.Now() - universal).TotalSeconds(), 3 * 3600.0, 5.0);
  clock.OnFrameEnd();
}

// Journals the scene's clock twice in each of its frame ticks, then sleeps for `nap`.
class ClockReader : public ComponentOf<ClockReader> {
 public:
  static constexpr const char* kTypeName = "ClockReader";
  explicit ClockReader(TimeSpan nap) : nap_(nap) {}
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    read.push_back(scene().Now());
    LetTheClockMove();
    read.push_back(scene().Now());
    SleepUntil(read.back() + nap_);
  }
  std::vector<DateTime> read;

 private:
  TimeSpan nap_;
};

// A sleeper wakes when a later frame's reading reaches its moment (and not before), and code
// that runs between frames reads the time now, not the last frame's.
TEST(SystemClockTest, TheScenesFramesEachReadTheClockOnceAndMoveItsTimers) {
  SystemClock clock;
  Scene scene;
  scene.SetClock(&clock);
  auto& napper =
      scene.CreateObject("Napper").AddComponent<ClockReader>(TimeSpan::FromMilliseconds(1));
  auto& sleeper = scene.CreateObject("Sleeper").AddComponent<ClockReader>(TimeSpan::FromHours(1));
  scene.RunFrame(0.016f);
  const DateTime between = scene.Now();
  LetTheClockMove();
  scene.RunFrame(0.016f);
  ASSERT_EQ(napper.read.size(), 4u);
  EXPECT_EQ(napper.read[0], napper.read[1]);
  EXPECT_GT(between, napper.read[1]);
  EXPECT_EQ(napper.read[2], napper.read[3]);
  EXPECT_GT(napper.read[2], between);
  EXPECT_GT(scene.Now(), napper.read[3]);
  EXPECT_EQ(sleeper.read.size(), 2u);
}

}  // namespace
}  // namespace engine
