// Animal: counts down its production time like a building, stays ready once done (and can be
// collected again and again), and can be mirrored left to right.
#pragma once

#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/farm/BuildableKind.hpp"
#include "game/farm/GrowthTime.hpp"
#include "game/farm/ProductionClock.hpp"
#include "game/farm/TimeLeft.hpp"

namespace farm {

class Animal : public StoredScriptKind<Animal>, public TimeLeftSource {
 public:
  static constexpr const char* kTypeName = "Animal";

  float BuildingTimeSec = 10;
  // Shown mirrored; kept in the save document.
  bool Rotated = false;
  engine::DateTime BuildedTime;
  // Writing it wakes a sleeping animal.
  GrowthTime EndTime;
  // The zero date plus the time left; followed while asleep.
  TimeLeftDate TimeLeftDT;
  // EndTime minus now at the last refresh; negative once overdue.
  TimeLeftSpan TimeLeftTS;
  bool Loaded = false;

  Type type() const override { return Type::Animal; }
  void set_type(Type) override {}

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnWake() override;
  pugi::xml_node GetElement(pugi::xml_node parent) const override;
  // Readiness handed in from outside wakes it, to be looked at on the next frame.
  void set_Ready(bool value) override {
    Wake();
    StoredScriptKind<Animal>::set_Ready(value);
  }

  void UpdateTime();
  // Restores a saved animal before its first frame; its name comes from its record.
  void Load(bool rotated, engine::DateTime buildedTime, engine::DateTime endTime);
  // Mirrors the animal, or brings it back to its unmirrored scale.
  void Rotate();

  template <class V>
  void Fields(V& v) {
    StoredScriptKind<Animal>::Fields(v);
    v("BuildingTimeSec", BuildingTimeSec);
    v("Rotated", Rotated);
    v("Loaded", Loaded);
  }

 private:
  friend class ProductionClock<Animal>;
  engine::TimeSpan TimeLeftAtLastTick() const override;
};

}  // namespace farm
