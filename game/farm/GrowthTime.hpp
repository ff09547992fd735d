// A time a timer reads: a crop's end, sprout, mature or dry time, a building's or an animal's
// end time. Its owner sleeps between the moments its clock can change anything; writing one of
// its times wakes it first, so the change shows on the next frame as if the owner had looked at
// its times every frame.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/time/DateTime.hpp"

namespace farm {

class Plant;
template <class Kind>
class ProductionClock;

class GrowthTime : public engine::DateTime {
 public:
  GrowthTime() = default;
  // A copy belongs to no sleeping crop.
  GrowthTime(const GrowthTime& other) : engine::DateTime(other) {}
  GrowthTime& operator=(const engine::DateTime& value) {
    if (sleeper_ != nullptr) sleeper_->Wake();
    engine::DateTime::operator=(value);
    return *this;
  }
  GrowthTime& operator=(const GrowthTime& value) {
    return *this = static_cast<const engine::DateTime&>(value);
  }

 private:
  friend class Plant;
  template <class Kind>
  friend class ProductionClock;
  engine::Component* sleeper_ = nullptr;
};

}  // namespace farm
