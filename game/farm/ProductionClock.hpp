// The production clock of buildings and animals, run on each kind's own fields (`BuildedTime`,
// `EndTime`, `TimeLeftDT`, `TimeLeftTS`, `Loaded`, `BuildingTimeSec`). A new object produces
// from its first frame for its production time; a restored one keeps its saved times. Its frame
// tick sees the time left of the last refresh, so it turns ready one frame after the refresh
// that found the timer run out, and then stays ready for good with its timer no longer
// refreshed.
//
// Between the moments its clock can change anything the object sleeps: while it produces, until
// shortly before its timer runs out (its time left follows the clock meanwhile, worked out when
// read); once ready, for good, since nothing but a change of its end time or its readiness from
// outside could make its tick do anything again, and both wake it.
#pragma once

#include "engine/scene/Scene.hpp"
#include "game/farm/Countdown.hpp"

namespace farm {

template <class Kind>
class ProductionClock {
 public:
  static void Start(Kind& kind) {
    kind.Wake();
    if (!kind.Loaded) {
      kind.BuildedTime = kind.scene().Now();
      kind.EndTime = kind.BuildedTime + engine::TimeSpan::FromSeconds(kind.BuildingTimeSec);
    }
    Refresh(kind, kind.scene().Now());
  }

  static void Tick(Kind& kind) {
    const engine::DateTime now = kind.scene().Now();
    if (!HasRunOut(kind.TimeLeftTS.value_)) {
      Refresh(kind, now);
    } else if (!kind.Ready()) {
      kind.set_Ready(true);
    }
    if (!HasRunOut(kind.TimeLeftTS.value_)) {
      const engine::DateTime watch = kind.EndTime - kRunOutWatch;
      if (watch <= now) return;  // the last stretch goes frame by frame
      kind.SleepUntil(watch);
      if (kind.Asleep()) Follow(kind, &kind);
    } else if (kind.Ready()) {
      kind.SleepUntil(engine::DateTime::MaxValue());
    }
  }

  static void Refresh(Kind& kind, engine::DateTime now) {
    RefreshTimeLeft(kind.EndTime, now, kind.TimeLeftDT.value_, kind.TimeLeftTS.value_);
  }

  // The sleep has ended: the time left is taken as it stood at the last tick slept through.
  static void Woken(Kind& kind) {
    const bool followed = kind.TimeLeftTS.sleeper_ != nullptr;
    const engine::DateTime last_tick = followed ? kind.scene().TickedNow(kind) : engine::DateTime();
    Follow(kind, nullptr);
    if (followed) Refresh(kind, last_tick);
  }

  static engine::TimeSpan TimeLeftAtLastTick(const Kind& kind) {
    return kind.EndTime - kind.scene().TickedNow(kind);
  }

 private:
  static void Follow(Kind& kind, Kind* sleeper) {
    kind.EndTime.sleeper_ = sleeper;
    kind.TimeLeftTS.sleeper_ = sleeper;
    kind.TimeLeftDT.sleeper_ = sleeper;
  }
};

}  // namespace farm
