// The rewards on their way to the HUD: each payment the player sees fly (money, crystals,
// experience, an item) waits its turn, rises from where it was earned, flies to its counter
// and lands. Flights leave one after another, a stagger apart, in the order they were paid,
// and land in that order; none is dropped, however many pay at once. Plain arithmetic on
// frame time, so tests can step it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/scene/Vector.hpp"

namespace engine {
class Sprite;
}

namespace farm {

struct RewardFlight {
  enum class Kind { Money, Crystals, Exp, Item };
  Kind kind = Kind::Money;
  std::int32_t amount = 0;  // what the counter gains when it lands (1 for an item)
  const engine::Sprite* icon = nullptr;
  engine::Vec2 from{};  // where it was earned, screen pixels
};

const char* KindName(RewardFlight::Kind kind);

class FeedbackQueue {
 public:
  struct Timing {
    float stagger = 0.06f;  // seconds between two departures
    float rise = 0.35f;     // rising where it was earned
    float flight = 0.6f;    // flying to the counter
    std::size_t most = 64;  // in the air at once; more wait
  };
  struct InAir {
    RewardFlight flight;
    std::uint64_t id = 0;
    float elapsed = 0;
  };

  FeedbackQueue() = default;
  explicit FeedbackQueue(Timing timing) : timing_(timing) {}

  const Timing& timing() const { return timing_; }
  void SetTiming(Timing timing) { timing_ = timing; }

  void Push(RewardFlight flight);
  // Runs `delta` seconds: flights leave and move on. Returns those that landed, in order.
  std::vector<RewardFlight> Advance(float delta);
  // Lands every flight now, in order (animations skipped).
  std::vector<RewardFlight> LandAll();

  bool Idle() const { return waiting_.empty() && in_air_.empty(); }
  // What the counter of `kind` still has to gain: flights waiting or in the air.
  std::int64_t Pending(RewardFlight::Kind kind) const;
  const std::deque<RewardFlight>& waiting() const { return waiting_; }
  const std::vector<InAir>& inAir() const { return in_air_; }

 private:
  Timing timing_;
  std::deque<RewardFlight> waiting_;
  std::vector<InAir> in_air_;
  // Seconds until the next flight may leave.
  float next_departure_ = 0;
  std::uint64_t last_id_ = 0;
};

// Where a flight is drawn: its centre on the screen, its scale and its opacity, `elapsed`
// seconds after it left `from` for `to`. It rises `rise_height` pixels, easing out, with a
// small pop, then flies to `to` on a curve, quicker as it nears, shrinking a little.
struct FlightPose {
  engine::Vec2 at{};
  float scale = 1;
  float opacity = 1;
};
FlightPose PoseOf(float elapsed, const FeedbackQueue::Timing& timing, engine::Vec2 from,
                  engine::Vec2 to, float rise_height);

}  // namespace farm
