#include "game/farm/MarkHop.hpp"

#include <cmath>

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
  SleepUntil(scene().Now() + engine::TimeSpan::FromSeconds(rest));
}

}  // namespace farm
