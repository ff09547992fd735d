// A duration in 100-nanosecond ticks.
#pragma once

#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
 public:
  static constexpr std::int64_t kTicksPerMillisecond = 10'000;
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // Built from a 64-bit constant, so this and the larger units are computed in 64 bits: a day is
  // 864,000,000,000 ticks, too many for 32.
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  // Explicit, so that a bare integer can't turn into a tick count unnoticed.
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Seconds taken to the nearest whole millisecond, a half millisecond going away from zero.
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  // The product must fit 64 bits, which holds for up to 10,675,199 days either way.
  static constexpr TimeSpan FromDays(std::int64_t d) { return TimeSpan(d * kTicksPerDay); }
  static constexpr TimeSpan FromHours(std::int64_t h) { return TimeSpan(h * kTicksPerHour); }
  static constexpr TimeSpan FromMinutes(std::int64_t m) { return TimeSpan(m * kTicksPerMinute); }

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Divides as doubles, so the fraction is kept: 15,000,000 ticks give 1.5.
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const {
    return static_cast<double>(ticks_) / kTicksPerMillisecond;
  }
  // Components of the duration, each with the duration's sign.
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  // The division drops the smaller units and the remainder drops whole days. Both round toward
  // zero in C++, which is what carries the sign: minus 90 minutes gives Hours() -1 and Minutes()
  // -30.
  constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  constexpr int SecondsPart() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace engine
