// The clock of play: the system's local date and time, to the precision the system gives.
#pragma once

#include "engine/time/Clock.hpp"

namespace engine {

class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace engine
