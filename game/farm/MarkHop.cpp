#include "game/farm/MarkHop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/AnimationSwitch.hpp"

namespace farm {

float MarkHop::LiftAt(float t) const {
  if (t <= 0 || hopTime <= 0 || t >= static_cast<float>(hops) * hopTime) return 0;
  return height * std::abs(std::sin(3.14159265f * t / hopTime));
}

void MarkHop::OnFirstFrame() {
  rest_at_ = transform().localPosition();
  if (engine::AnimationsSkipped(scene())) SetEnabled(false);
}

void MarkHop::OnFrame() {
  elapsed_ += scene().delta();
  if (hopping()) {
    transform().SetLocalPosition(rest_at_ + engine::Vec3{0, LiftAt(elapsed_), 0});
    return;
  }
  transform().SetLocalPosition(rest_at_);
  elapsed_ = 0;
  SleepUntil(NextRowAfter(scene().Now()));
}

// Rows of hops start on beats of the clock shared by every mark, so the marks of a farm hop
// together and the frames between their rows draw nothing; a mark that just hopped rests at
// least half its rest before it joins the next beat.
engine::DateTime MarkHop::NextRowAfter(engine::DateTime now) const {
  const double period_s = std::max(0.1, static_cast<double>(hops) * hopTime + rest);
  const auto period = static_cast<std::int64_t>(period_s * engine::TimeSpan::kTicksPerSecond);
  const auto earliest = (now + engine::TimeSpan::FromSeconds(std::max(0.0f, rest) * 0.5)).Ticks();
  const std::int64_t beat = (earliest + period - 1) / period * period;
  return engine::DateTime(beat, now.Kind());
}

}  // namespace farm
