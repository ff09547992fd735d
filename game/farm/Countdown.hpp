// The countdown rules that crops, buildings and animals share: when a timer counts as run out,
// and how the time left is kept as a date after the zero date.
#pragma once

#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"

namespace farm {

// A timer has run out when 0.1 s or less is left. The limit is the single-precision 0.1
// (0.100000001490116 s), so exactly 0.1 s left counts as run out.
inline bool HasRunOut(engine::TimeSpan left) {
  return !(left.TotalSeconds() > static_cast<double>(0.1f));
}

// Refreshes the two forms of the time left until `end`. While time is left, `timeLeftDT` is the
// zero date plus it; an overdue timer keeps the date it had.
inline void RefreshTimeLeft(engine::DateTime end, engine::DateTime now,
                            engine::DateTime& timeLeftDT, engine::TimeSpan& timeLeftTS) {
  const engine::TimeSpan left = end - now;
  if (left >= engine::TimeSpan()) timeLeftDT = engine::DateTime::MinValue() + left;
  timeLeftTS = left;
}

// A sleeping timer wakes this long before it runs out and ticks the last stretch frame by frame,
// so that it turns ready on the very frame its rules say; the margin over 0.1 s keeps rounding
// out of the question.
inline constexpr engine::TimeSpan kRunOutWatch(101 * engine::TimeSpan::kTicksPerMillisecond);

}  // namespace farm
