#include "game/farm/Animal.hpp"

#include "engine/scene/Scene.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Countdown.hpp"

namespace farm {

void Animal::OnCreate() {
  set_spriteRenderer(object().GetComponent<engine::SpriteRenderer>());
}

void Animal::OnFirstFrame() {
  StartProduction(*this, scene().Now());
}

void Animal::OnFrame() {
  TickProduction(*this);
}

void Animal::UpdateTime() {
  RefreshTimeLeft(EndTime, scene().Now(), TimeLeftDT, TimeLeftTS);
}

void Animal::Load(bool rotated, engine::DateTime buildedTime, engine::DateTime endTime) {
  if (rotated) Rotate();
  BuildedTime = buildedTime;
  EndTime = endTime;
  if (buildableObject != nullptr) set_objectName(buildableObject->Name);
  Loaded = true;
}

void Animal::Rotate() {
  engine::Transform& own = transform();
  if (engine::ApproximatelyEqual(own.localScale(), {1, 1, 1})) {
    Rotated = true;
    own.SetLocalScale({-1, 1, 1});
  } else {
    own.SetLocalScale({1, 1, 1});
    Rotated = false;
  }
}

}  // namespace farm
