/*
 * Passes a component's requests on to its scene and the scene's scheduler. Reports, switching,
 * idle ticks and stopping routines do nothing outside a scene; sleeping, starting routines and
 * delayed calls require one.
 */
#include "engine/scene/Component.hpp"

#include "engine/routine/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}

Scene* Component::OwnersScene() const {
  return owner_ != nullptr ? owner_->scene() : nullptr;
}

void Component::Switch(bool on) {
  // Set before the scene is told, since the notice carries only the component, not the new value.
  enabled_ = on;
  if (Scene* s = sceneOrNull()) s->ComponentSwitched(*this);
}

void Component::ReportChanged() {
  if (Scene* s = sceneOrNull()) s->ComponentSwitched(*this);
}

void Component::ReportLookChanged() {
  if (Scene* s = sceneOrNull()) s->ComponentLookChanged(*this);
}

void Component::SleepUntil(DateTime until, const Component* watched) {
  scene().Sleep(*this, until, watched);
}

void Component::TickIdle(DateTime until) {
  if (Scene* s = sceneOrNull()) s->TickIdle(until);
}

void Component::Wake() {
  if (Asleep()) scene().Wake(*this);
}

void Component::StartRoutine(Routine routine) {
  // `this` is the key StopAll matches; the scheduler keeps `life_` only weakly, so a waiting
  // routine does not keep its component alive.
  scene().scheduler().Start(this, life_, std::move(routine));
}

void Component::StopAllRoutines() {
  if (Scene* s = sceneOrNull()) s->scheduler().StopAll(this);
}

void Component::ScheduleCall(float seconds, std::function<void()> call) {
  scene().scheduler().CallLater(this, life_, seconds, std::move(call));
}

}  // namespace engine
