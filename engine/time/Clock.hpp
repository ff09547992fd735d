// Where "now" comes from: the system clock in play, a simulated clock in tests and headless
// runs (each frame moves it on by the frame's duration).
#pragma once

#include "engine/time/DateTime.hpp"

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time.
  virtual DateTime Now() const = 0;
  // Called by the frame loop at the start of every frame.
  virtual void OnFrame(double /*delta_seconds*/) {}
  // What Now() will read once OnFrame(delta_seconds) has run.
  virtual DateTime NowAfterFrame(double /*delta_seconds*/) const { return Now(); }
};

}  // namespace engine
