#include "game/farm/Building.hpp"

#include "engine/scene/Scene.hpp"
#include "game/farm/Countdown.hpp"

namespace farm {

void Building::OnCreate() {
  auto* renderer = object().GetComponent<engine::SpriteRenderer>();
  set_spriteRenderer(renderer);
  if (renderer != nullptr) BuildingSprite = renderer->sprite();
}

void Building::OnFirstFrame() {
  StartProduction(*this, scene().Now());
}

void Building::OnFrame() {
  TickProduction(*this);
}

void Building::Collect() {
  Buildable::Collect();
  BuildedTime = scene().Now();
  EndTime = BuildedTime + engine::TimeSpan::FromSeconds(BuildingTimeSec);
  set_Ready(false);
  UpdateTime();
}

void Building::UpdateTime() {
  RefreshTimeLeft(EndTime, scene().Now(), TimeLeftDT, TimeLeftTS);
}

void Building::Init(engine::DateTime buildedTime, engine::DateTime endTime, std::string name) {
  BuildedTime = buildedTime;
  EndTime = endTime;
  ObjectName = std::move(name);
  Loaded = true;
}

}  // namespace farm
