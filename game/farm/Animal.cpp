/*
 * Forwards the frame hooks to the shared production clock, which works on this animal, and
 * restores and mirrors it.
 */
#include "game/farm/Animal.hpp"

#include "engine/scene/Scene.hpp"
#include "game/farm/BuildableObject.hpp"

namespace farm {

void Animal::OnCreate() {
  set_spriteRenderer(object().GetComponent<engine::SpriteRenderer>());
}

void Animal::OnFirstFrame() {
  ProductionClock<Animal>::Start(*this);
}

void Animal::OnFrame() {
  ProductionClock<Animal>::Tick(*this);
}

void Animal::OnWake() {
  ProductionClock<Animal>::Woken(*this);
}

engine::TimeSpan Animal::TimeLeftAtLastTick() const {
  return ProductionClock<Animal>::TimeLeftAtLastTick(*this);
}

void Animal::UpdateTime() {
  Wake();
  ProductionClock<Animal>::Refresh(*this, scene().Now());
}

void Animal::Load(bool rotated, engine::DateTime buildedTime, engine::DateTime endTime) {
  // Rotate toggles, so this expects the unmirrored scale; an animal already mirrored would flip
  // back.
  if (rotated) Rotate();
  BuildedTime = buildedTime;
  EndTime = endTime;
  if (buildableObject != nullptr) set_objectName(buildableObject->Name);
  Loaded = true;
}

void Animal::Rotate() {
  engine::Transform& own = transform();
  // The scale decides, not Rotated: (1, 1, 1) becomes (-1, 1, 1), and anything else, even (2, 2,
  // 2), returns to (1, 1, 1).
  if (engine::ApproximatelyEqual(own.localScale(), {1, 1, 1})) {
    Rotated = true;
    own.SetLocalScale({-1, 1, 1});
  } else {
    own.SetLocalScale({1, 1, 1});
    Rotated = false;
  }
}

}  // namespace farm
