#include "game/progression/FeedbackQueue.hpp"

#include <algorithm>

namespace farm {

const char* KindName(RewardFlight::Kind kind) {
  switch (kind) {
    case RewardFlight::Kind::Money:
      return "Money";
    case RewardFlight::Kind::Crystals:
      return "Crystals";
    case RewardFlight::Kind::Exp:
      return "Exp";
    case RewardFlight::Kind::Item:
      return "Item";
  }
  return "?";
}

void FeedbackQueue::Push(RewardFlight flight) {
  waiting_.push_back(flight);
}

std::vector<RewardFlight> FeedbackQueue::Advance(float delta) {
  std::vector<RewardFlight> landed;
  const float duration = timing_.rise + timing_.flight;
  // Flights already up move first; one that leaves now has moved nothing yet.
  for (InAir& flight : in_air_) flight.elapsed += delta;
  next_departure_ -= delta;
  while (!waiting_.empty() && next_departure_ <= 0 && in_air_.size() < timing_.most) {
    in_air_.push_back({waiting_.front(), ++last_id_, 0});
    waiting_.pop_front();
    // A queue that stood idle sends its first flight at once, the rest a stagger apart.
    next_departure_ = std::max(next_departure_, 0.0f) + timing_.stagger;
  }
  // They left in order and all take as long, so the first ones land first.
  std::size_t done = 0;
  while (done < in_air_.size() && in_air_[done].elapsed >= duration) {
    landed.push_back(in_air_[done].flight);
    ++done;
  }
  in_air_.erase(in_air_.begin(), in_air_.begin() + static_cast<std::ptrdiff_t>(done));
  if (Idle()) next_departure_ = 0;
  return landed;
}

std::vector<RewardFlight> FeedbackQueue::LandAll() {
  std::vector<RewardFlight> landed;
  for (const InAir& flight : in_air_) landed.push_back(flight.flight);
  landed.insert(landed.end(), waiting_.begin(), waiting_.end());
  in_air_.clear();
  waiting_.clear();
  next_departure_ = 0;
  return landed;
}

std::int64_t FeedbackQueue::Pending(RewardFlight::Kind kind) const {
  std::int64_t sum = 0;
  for (const RewardFlight& f : waiting_) {
    if (f.kind == kind) sum += f.amount;
  }
  for (const InAir& f : in_air_) {
    if (f.flight.kind == kind) sum += f.flight.amount;
  }
  return sum;
}

FlightPose PoseOf(float elapsed, const FeedbackQueue::Timing& timing, engine::Vec2 from,
                  engine::Vec2 to, float rise_height) {
  FlightPose pose;
  const engine::Vec2 risen{from.x, from.y - rise_height};
  if (elapsed < timing.rise && timing.rise > 0) {
    const float t = engine::Clamp01(elapsed / timing.rise);
    const float out = 1 - (1 - t) * (1 - t);
    pose.at = {from.x, engine::Lerp(from.y, risen.y, out)};
    // A pop: up to 1.15 halfway, then back to 1.
    pose.scale = 0.6f + 0.55f * out - 0.15f * t * t;
    pose.opacity = engine::Clamp01(t * 4);
    return pose;
  }
  const float u = timing.flight > 0 ? engine::Clamp01((elapsed - timing.rise) / timing.flight) : 1;
  const float in = u * u;
  // A quadratic curve whose control point stands beside the straight way, so it arcs.
  const engine::Vec2 control{engine::Lerp(risen.x, to.x, 0.2f),
                             std::min(risen.y, to.y) - rise_height * 0.5f};
  const float a = (1 - in) * (1 - in);
  const float b = 2 * (1 - in) * in;
  const float c = in * in;
  pose.at = {a * risen.x + b * control.x + c * to.x, a * risen.y + b * control.y + c * to.y};
  pose.scale = 1.0f - 0.35f * in;
  pose.opacity = 1;
  return pose;
}

}  // namespace farm
