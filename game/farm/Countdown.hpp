// The countdown rules that crops, buildings and animals share: when a timer counts as run out,
// and how the time left is kept as a date after the zero date; and the production clock of
// buildings and animals, run on each kind's own fields.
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

// First frame of a building or animal: a new one produces from now for its BuildingTimeSec;
// one restored from the save document keeps its saved times.
template <class Kind>
void StartProduction(Kind& kind, engine::DateTime now) {
  if (!kind.Loaded) {
    kind.BuildedTime = now;
    kind.EndTime = kind.BuildedTime + engine::TimeSpan::FromSeconds(kind.BuildingTimeSec);
  }
  kind.UpdateTime();
}

// Frame tick of a building or animal. It sees the time left of the last refresh, so it turns
// ready one frame after the refresh that found the timer run out, and then stays ready with
// its timer no longer refreshed.
template <class Kind>
void TickProduction(Kind& kind) {
  if (!HasRunOut(kind.TimeLeftTS)) {
    kind.UpdateTime();
  } else if (!kind.Ready()) {
    kind.set_Ready(true);
  }
}

}  // namespace farm
