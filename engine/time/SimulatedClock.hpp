// A clock that moves only when the frame loop (or a test) moves it: repeatable runs.
#pragma once

#include "engine/time/Clock.hpp"

namespace engine {

class SimulatedClock final : public Clock {
 public:
  explicit SimulatedClock(DateTime start = DateTime(2019, 5, 14, 13, 30, 0, 0, DateTimeKind::Local))
      : now_(start) {}
  DateTime Now() const override { return now_; }
  void OnFrame(double delta_seconds) override { Advance(TimeSpan::FromSeconds(delta_seconds)); }
  DateTime NowAfterFrame(double delta_seconds) const override {
    return now_ + TimeSpan::FromSeconds(delta_seconds);
  }
  void Advance(TimeSpan span) { now_ = now_ + span; }
  void Set(DateTime now) { now_ = now; }

 private:
  DateTime now_;
};

}  // namespace engine
