// Local time zone offsets through the C library's zone rules (localtime_r and timegm).
#include "engine/time/LocalTimeZone.hpp"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace engine {

namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

constexpr std::int64_t kSecondsPerHour = 3'600;

// Offset in whole seconds (cut to whole minutes) at an instant given in Unix seconds, from the
// C library.
std::int64_t ComputeOffsetSecondsAt(std::int64_t unix_seconds) {
  const std::time_t instant = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
  if (localtime_r(&instant, &parts) == nullptr) return 0;
  const std::int64_t offset = static_cast<std::int64_t>(timegm(&parts)) - unix_seconds;
  return offset / 60 * 60;
}

// The zone rules, re-read when the TZ variable has changed since the last call: tzset() on
// every call would look at the zone file each time (a file system call per offset, which made
// writing a save document of many timers several times slower than its XML). The offsets of
// the hours asked about are kept, since a save's times (and the days either side of them that
// a local reading is checked against) crowd into a few hours: an hour whose two ends have one
// offset has it throughout (zones change their offset at most once in an hour).
class ZoneRules {
 public:
  std::int64_t OffsetSecondsAt(std::int64_t unix_seconds) {
    const char* zone = std::getenv("TZ");
    std::lock_guard<std::mutex> lock(mutex_);
    const bool same = zone != nullptr ? last_set_ && last_ == zone : !last_set_;
    if (!read_ || !same) {
      tzset();
      last_set_ = zone != nullptr;
      last_ = zone != nullptr ? zone : "";
      read_ = true;
      for (Hour& h : hours_) h.known = false;
    }
    const std::int64_t hour = FloorDiv(unix_seconds, kSecondsPerHour);
    Hour& kept = hours_[static_cast<std::size_t>(hour - FloorDiv(hour, kHours) * kHours)];
    if (kept.known && kept.hour == hour) return kept.offset;
    const std::int64_t start = ComputeOffsetSecondsAt(hour * kSecondsPerHour);
    if (start != ComputeOffsetSecondsAt(hour * kSecondsPerHour + kSecondsPerHour - 1)) {
      return ComputeOffsetSecondsAt(unix_seconds);
    }
    kept = {true, hour, start};
    return start;
  }

 private:
  static constexpr std::int64_t kHours = 64;
  struct Hour {
    bool known = false;
    std::int64_t hour = 0;
    std::int64_t offset = 0;
  };
  std::mutex mutex_;
  std::string last_;
  bool last_set_ = false;
  bool read_ = false;
  Hour hours_[kHours];
};

std::int64_t OffsetSecondsAt(std::int64_t unix_seconds) {
  static ZoneRules rules;
  return rules.OffsetSecondsAt(unix_seconds);
}

DateTime Clamped(std::int64_t ticks, DateTimeKind kind) {
  const std::int64_t max = DateTime::MaxValue().Ticks();
  return DateTime(std::clamp<std::int64_t>(ticks, 0, max), kind);
}

std::int64_t UnixSeconds(DateTime value) {
  return FloorDiv(value.Ticks() - kUnixEpochTicks, TimeSpan::kTicksPerSecond);
}

}  // namespace

TimeSpan LocalOffsetAtUtc(DateTime utc) {
  return TimeSpan(OffsetSecondsAt(UnixSeconds(utc)) * TimeSpan::kTicksPerSecond);
}

TimeSpan LocalOffset(DateTime local) {
  // The wall-clock reading taken as if it were universal time is within a day of the real
  // instant; the offsets a day before and a day after are those on either side of any clock
  // change near it. An offset fits when the instant it gives has that same offset.
  const std::int64_t wall = UnixSeconds(local);
  const std::int64_t before = OffsetSecondsAt(wall - kSecondsPerDay);
  const std::int64_t after = OffsetSecondsAt(wall + kSecondsPerDay);
  const bool before_fits = OffsetSecondsAt(wall - before) == before;
  const bool after_fits = OffsetSecondsAt(wall - after) == after;
  std::int64_t offset = before;
  if (before_fits && after_fits) {
    offset = std::min(before, after);
  } else if (after_fits) {
    offset = after;
  } else if (!before_fits) {
    // Neither fits: the clocks skipped this reading, or changed twice within a day.
    offset = OffsetSecondsAt(wall - OffsetSecondsAt(wall));
    if (OffsetSecondsAt(wall - offset) != offset) offset = before;
  }
  return TimeSpan(offset * TimeSpan::kTicksPerSecond);
}

DateTime ToLocalTime(DateTime value) {
  if (value.Kind() == DateTimeKind::Local) return value;
  return Clamped(value.Ticks() + LocalOffsetAtUtc(value).Ticks(), DateTimeKind::Local);
}

DateTime ToUniversalTime(DateTime value) {
  if (value.Kind() == DateTimeKind::Utc) return value;
  return Clamped(value.Ticks() - LocalOffset(value).Ticks(), DateTimeKind::Utc);
}

}  // namespace engine
