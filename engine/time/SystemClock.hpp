// The clock of play: the system's local date and time, to the precision the system gives.
#pragma once

#include <optional>

#include "engine/time/Clock.hpp"

namespace engine {

class SystemClock final : public Clock {
 public:
  // Within a frame every read gives the time the frame began (read from the system once and
  // turned into local time at the first read that needs it); between frames each read asks
  // the system again. In the page each read of the system clock is a call out to the browser.
  DateTime Now() const override;
  void OnFrame(double delta_seconds) override;
  void OnFrameEnd() override;

 private:
  bool in_frame_ = false;
  DateTime frame_utc_;
  mutable std::optional<DateTime> frame_local_;
};

}  // namespace engine
