/*
 * Moves a marker toward the sub-section tab clicked last. Clicks set the target and show or hide
 * the marker through its animator, while each frame covers part of the distance left. Inv chooses
 * the events once, at the first frame, so changing it later does not move the subscriptions.
 */
#include "game/shop/PointerLerp.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/Vector.hpp"
#include "game/core/EventsManager.hpp"
#include "game/shop/SubSectionButton.hpp"

namespace farm {

void PointerLerp::OnFirstFrame() {
  if (Inv) {
    events_.Add(EventsManager::onSubSectionButtonClickInv, this, &PointerLerp::SetTarget);
    events_.Add(EventsManager::onSectionButtonClickInv, this, &PointerLerp::HideOnSection);
  } else {
    events_.Add(EventsManager::onSubSectionButtonClick, this, &PointerLerp::SetTarget);
    events_.Add(EventsManager::onSectionButtonClick, this, &PointerLerp::HideOnSection);
  }
  PointerTr = engine::Ref<engine::Transform>(&transform());
}

void PointerLerp::OnDestroyed() {
  events_.Clear();
}

void PointerLerp::OnFrame() {
  engine::Transform* goal = target.get();
  engine::Transform* marker = PointerTr.get();
  if (goal == nullptr || marker == nullptr) return;
  // Clamped so that one long frame lands on the target instead of overshooting it.
  const float t = engine::Clamp01(Speed * scene().delta());
  const engine::Vec3 before = marker->position();
  // The step is a share of the remaining distance: at Speed 5 and a frame of 0.02 s, t is 0.1, so
  // a gap of 100 shrinks to 90 and then to 81.
  marker->SetPosition(engine::Lerp(before, goal->position(), t));
  if (marker->position() == before) TickIdle();  // at rest until its target moves
}

void PointerLerp::SetTarget(SubSectionButton* subSectionButton) {
  if (subSectionButton == nullptr || subSectionButton->Inv != Inv) return;
  // The trigger is played only for a hidden marker; a click while it is shown just changes the
  // target.
  if (Hided) Show();
  target = engine::Ref<engine::Transform>(&subSectionButton->transform());
}

void PointerLerp::Show() {
  Hided = false;
  Play("Open");
}

void PointerLerp::Hide() {
  Hided = true;
  Play("Close");
}

void PointerLerp::HideOnSection(SectionButton* /*section*/) {
  if (!Hided) Hide();
}

void PointerLerp::Play(const char* trigger) {
  if (engine::Animator* animator = anim.get()) animator->SetTrigger(trigger);
}

}  // namespace farm
