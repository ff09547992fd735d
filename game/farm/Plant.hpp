// Plant: a crop on a bed. From its first frame it runs its own clock: seeds, sprout, mature
// (ready to collect) and finally dry.
#pragma once

#include <string>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/farm/BuildableKind.hpp"

namespace farm {

class PlantBase;

class Plant : public BuildableKind<Plant> {
 public:
  static constexpr const char* kTypeName = "Plant";

  engine::Ref<engine::SpriteRenderer> SeedsSR;
  engine::Ref<engine::SpriteRenderer> SproutSR;
  engine::Ref<engine::SpriteRenderer> MatureSR;
  engine::Ref<engine::SpriteRenderer> DrySR;
  float GrowthTimeSec = 10;
  float DryTimeSec = 10;
  std::string ObjectName;
  bool isDry = false;
  // Time left as text in the current culture's long time form, for the action ring.
  std::string TimeLeftTXT;
  engine::Ref<PlantBase> ParentPB;
  engine::DateTime PlantedTime;
  engine::DateTime EndTime;
  // The zero date plus the time left.
  engine::DateTime TimeLeftDT;
  engine::DateTime SproutTime;
  engine::DateTime MatureTime;
  engine::DateTime DryTime;
  engine::TimeSpan SpriteShiftStep;
  // EndTime minus now at the last refresh; negative once overdue.
  engine::TimeSpan TimeLeftTS;
  // The times came from the save document and are not recomputed.
  bool Loaded = false;

  Type type() const override { return Type::Plant; }
  void set_type(Type) override {}
  engine::Component* ObjectScript() const override { return const_cast<Plant*>(this); }
  void set_ObjectScript(engine::Component*) override {}
  const std::string& objectName() const override { return ObjectName; }
  void set_objectName(std::string value) override { ObjectName = std::move(value); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  pugi::xml_node GetElement(pugi::xml_node parent) const override;

  void UpdateTime();
  void ChangeSprite();
  void DryOut();
  // Restores a saved crop before its first frame (note: the sprout time precedes the time left).
  void PlantInit(engine::DateTime plantedTime, engine::DateTime endTime,
                 engine::DateTime sproutTime, engine::DateTime timeLeftDt,
                 engine::DateTime matureTime, engine::DateTime dryTime, std::string name);

  template <class V>
  void Fields(V& v) {
    BuildableKind<Plant>::Fields(v);
    v("SeedsSR", SeedsSR);
    v("SproutSR", SproutSR);
    v("MatureSR", MatureSR);
    v("DrySR", DrySR);
    v("GrowthTimeSec", GrowthTimeSec);
    v("DryTimeSec", DryTimeSec);
    v("ObjectName", ObjectName);
    v("isDry", isDry);
    v("TimeLeftTXT", TimeLeftTXT);
    v("ParentPB", ParentPB);
    v("Loaded", Loaded);
  }
};

}  // namespace farm

// A crop's handle to its bed needs the bed complete wherever crops are made.
#include "game/farm/PlantBase.hpp"  // IWYU pragma: export
