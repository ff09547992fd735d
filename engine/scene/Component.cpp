#include "engine/scene/Component.hpp"

#include <cassert>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}

Scene* Component::sceneOrNull() const {
  return owner_ != nullptr ? owner_->scene() : nullptr;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (Scene* s = sceneOrNull()) s->ComponentSwitched(*this);
}

void Component::ReportChanged() {
  if (Scene* s = sceneOrNull()) s->ComponentSwitched(*this);
}

Scene& Component::scene() const {
  Scene* s = sceneOrNull();
  assert(s != nullptr && "component is not in a scene");
  return *s;
}

void Component::StartRoutine(Routine routine) {
  scene().scheduler().Start(this, life_, std::move(routine));
}

void Component::StopAllRoutines() {
  if (Scene* s = sceneOrNull()) s->scheduler().StopAll(this);
}

void Component::ScheduleCall(float seconds, std::function<void()> call) {
  scene().scheduler().CallLater(this, life_, seconds, std::move(call));
}

}  // namespace engine
