// Building: a production building, a workshop. From its first frame it counts down its
// production time and then stays ready until it is collected, which pays its produce and
// starts the production over.
#pragma once

#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/farm/BuildableKind.hpp"
#include "game/farm/GrowthTime.hpp"
#include "game/farm/ProductionClock.hpp"
#include "game/farm/TimeLeft.hpp"

namespace farm {

class Building : public BuildableKind<Building>, public TimeLeftSource {
 public:
  static constexpr const char* kTypeName = "Building";

  // The renderer's sprite when the object was made, for the shop entry.
  engine::AssetRef<const engine::Sprite> BuildingSprite;
  float BuildingTimeSec = 10;
  std::string ObjectName;
  engine::DateTime BuildedTime;
  // Writing it wakes a sleeping building.
  GrowthTime EndTime;
  // The zero date plus the time left; the action ring shows it; followed while asleep.
  TimeLeftDate TimeLeftDT;
  // EndTime minus now at the last refresh; negative once overdue.
  TimeLeftSpan TimeLeftTS;
  bool Loaded = false;

  Type type() const override { return Type::Building; }
  void set_type(Type) override {}
  engine::Component* ObjectScript() const override { return const_cast<Building*>(this); }
  void set_ObjectScript(engine::Component*) override {}
  const std::string& objectName() const override { return ObjectName; }
  void set_objectName(std::string value) override { ObjectName = std::move(value); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnWake() override;
  pugi::xml_node GetElement(pugi::xml_node parent) const override;
  // Readiness handed in from outside wakes it, to be looked at on the next frame.
  void set_Ready(bool value) override {
    Wake();
    BuildableKind<Building>::set_Ready(value);
  }
  // Pays the produce and starts the next production from now.
  void Collect() override;

  void UpdateTime();
  // Restores a saved building before its first frame.
  void Init(engine::DateTime buildedTime, engine::DateTime endTime, std::string name);

  template <class V>
  void Fields(V& v) {
    BuildableKind<Building>::Fields(v);
    v("BuildingSprite", BuildingSprite);
    v("BuildingTimeSec", BuildingTimeSec);
    v("ObjectName", ObjectName);
    v("Loaded", Loaded);
  }

 private:
  friend class ProductionClock<Building>;
  engine::TimeSpan TimeLeftAtLastTick() const override;
};

}  // namespace farm
