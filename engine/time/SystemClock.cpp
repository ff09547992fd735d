// Reads the system clock and turns it into local time by the system's zone rules.
#include "engine/time/SystemClock.hpp"

#include <chrono>
#include <ratio>

#include "engine/time/LocalTimeZone.hpp"

namespace engine {

namespace {

DateTime ReadUtc() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const std::int64_t ticks = std::chrono::duration_cast<Ticks>(since_epoch).count();
  return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

}  // namespace

DateTime SystemClock::Now() const {
  if (!in_frame_) return ToLocalTime(ReadUtc());
  if (!frame_local_) frame_local_ = ToLocalTime(frame_utc_);
  return *frame_local_;
}

void SystemClock::OnFrame(double /*delta_seconds*/) {
  in_frame_ = true;
  frame_utc_ = ReadUtc();
  frame_local_.reset();
}

void SystemClock::OnFrameEnd() {
  in_frame_ = false;
  frame_local_.reset();
}

}  // namespace engine
