// Reads the system clock and turns it into local time by the system's zone rules.
#include "engine/time/SystemClock.hpp"

#include <chrono>
#include <ratio>

#include "engine/time/LocalTimeZone.hpp"

namespace engine {

DateTime SystemClock::Now() const {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t ticks = std::chrono::duration_cast<Ticks>(since_epoch).count();
  return ToLocalTime(DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc));
}

}  // namespace engine
