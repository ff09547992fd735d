#include "game/farm/TimeLeft.hpp"

namespace farm {

TimeLeftSpan::operator engine::TimeSpan() const {
  return sleeper_ != nullptr ? sleeper_->TimeLeftAtLastTick() : value_;
}

TimeLeftDate::operator engine::DateTime() const {
  if (sleeper_ == nullptr) return value_;
  // As RefreshTimeLeft keeps it: an overdue timer keeps its date.
  const engine::TimeSpan left = sleeper_->TimeLeftAtLastTick();
  return left >= engine::TimeSpan() ? engine::DateTime::MinValue() + left : value_;
}

}  // namespace farm
