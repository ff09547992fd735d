/*
 * Runs a workshop's production by passing its frame events to ProductionClock, which works on the
 * building itself. Collect pays first and then sets new start and end times, while Init puts saved
 * times in place before the clock starts.
 */
#include "game/farm/Building.hpp"

#include "engine/scene/Scene.hpp"

namespace farm {

void Building::OnCreate() {
  auto* renderer = object().GetComponent<engine::SpriteRenderer>();
  set_spriteRenderer(renderer);
  if (renderer != nullptr) BuildingSprite = renderer->sprite();
}

void Building::OnFirstFrame() {
  ProductionClock<Building>::Start(*this);
}

void Building::OnFrame() {
  ProductionClock<Building>::Tick(*this);
}

void Building::OnWake() {
  ProductionClock<Building>::Woken(*this);
}

engine::TimeSpan Building::TimeLeftAtLastTick() const {
  return ProductionClock<Building>::TimeLeftAtLastTick(*this);
}

void Building::Collect() {
  Buildable::Collect();
  BuildedTime = scene().Now();
  // Counted from the moment of collection, not from the old end: with 10 s of production,
  // collecting a minute late still gives a full 10 s.
  EndTime = BuildedTime + engine::TimeSpan::FromSeconds(BuildingTimeSec);
  set_Ready(false);
  UpdateTime();
}

void Building::UpdateTime() {
  Wake();
  ProductionClock<Building>::Refresh(*this, scene().Now());
}

void Building::Init(engine::DateTime buildedTime, engine::DateTime endTime, std::string name) {
  BuildedTime = buildedTime;
  EndTime = endTime;
  ObjectName = std::move(name);
  Loaded = true;
}

}  // namespace farm
