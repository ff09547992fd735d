#include "game/farm/Buildable.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Plant.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace farm {

namespace {

bool CameraPanning() {
  const PlayerControllerPC* camera = PlayerControllerPC::pc.get();
  return camera != nullptr && camera->Moving();
}

bool CarriesCell(const engine::Collider& other) {
  return other.object().GetComponent<Cell>() != nullptr;
}

bool CarriesBuildable(const engine::Collider& other) {
  return other.object().GetComponent<Buildable>() != nullptr;
}

// The overlap rules judge the place of an object being dragged, whose collider is a trigger.
// The physics world tells both sides of a pair, and it ends the pairs of an object whose
// collider turns solid on confirmation: a placed object takes no part in either.
bool HasTriggerCollider(const engine::SceneObject& object) {
  const auto* own = object.GetComponent<engine::Collider>();
  return own != nullptr && own->isTrigger();
}

}  // namespace

void Buildable::Tint(engine::Color color) {
  if (engine::SpriteRenderer* renderer = spriteRenderer()) renderer->SetColor(color);
}

void Buildable::CantBuild() {
  CanBuilded = false;
  Tint(engine::Color::Red());
}

void Buildable::CanBuild() {
  // Everything but a crop needs a terrain cell under it.
  if (!InCell && type() != Type::Plant) return;
  CanBuilded = true;
  Tint(engine::Color::White());
}

void Buildable::SetBuild() {
  Moving = false;
  if (buildableObject != nullptr) set_objectName(buildableObject->Name);
  // Switched on: the frame ticks run from the next frame, and a first-frame hook not yet run
  // runs then (timed kinds start their clocks there).
  SetEnabled(true);
  Tint(engine::Color::White());
  Position = transform().position().xy();
  if (type() != Type::Plant) {
    // A placed object stops receiving overlap reports.
    if (auto* collider = object().GetComponent<engine::Collider>()) collider->SetTrigger(false);
    if (auto* body = object().GetComponent<engine::Body2D>()) object().RemoveComponent(*body);
  }
}

void Buildable::Move() {
  if (type() == Type::Plant) return;
  Moving = true;
  if (auto* collider = object().GetComponent<engine::Collider>()) collider->SetTrigger(true);
  if (object().GetComponent<engine::Body2D>() == nullptr) object().AddComponent<engine::Body2D>();
}

void Buildable::DeleteBuilding(Buildable& buildable) {
  if (buildable.type() == Type::Plant) {
    if (auto* crop = dynamic_cast<Plant*>(&buildable); crop != nullptr && crop->ParentPB) {
      crop->ParentPB->OccupedBy = nullptr;
    }
  }
  EventsManager::DeleteBuildable(&buildable);
  buildable.scene().Destroy(buildable.object());
}

void Buildable::Collect() {
  EventsManager::OnCollected(this);
  // A harvested crop leaves its bed; every other kind stays as it is.
  if (dynamic_cast<Plant*>(this) != nullptr) DeleteBuilding(*this);
}

void Buildable::OnPointerDown() {
  if (!CameraPanning()) EventsManager::OnBuildableMouseDown(this);
}

void Buildable::OnPointerUp() {
  if (!CameraPanning()) EventsManager::OnBuildableSelected(this);
}

// An object that is not buildable and meets a cell becomes buildable only at the next stay
// report: CanBuild runs before InCell is set.
void Buildable::OnOverlapStay(engine::Collider& other) {
  if (!HasTriggerCollider(object())) return;
  if (Ready() && !Moving) return;
  if (!CanBuilded) {
    if (CarriesCell(other)) {
      CanBuild();
      InCell = true;
    }
    return;
  }
  if (CarriesBuildable(other)) CantBuild();
}

// Leaving a cell clears InCell even while the object is red: when a quick drag ends the pairs of
// a cell and of another object in one step, the other object's end report must not find the
// object still over a cell.
void Buildable::OnOverlapEnd(engine::Collider& other) {
  if (!HasTriggerCollider(object())) return;
  if (Ready() && !Moving) return;
  if (CarriesCell(other)) {
    if (CanBuilded) CantBuild();
    InCell = false;
    return;
  }
  if (!CanBuilded && CarriesBuildable(other)) CanBuild();
}

}  // namespace farm
