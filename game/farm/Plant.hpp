// Plant: a crop on a bed. From its first frame it runs its own clock: seeds, sprout, mature
// (ready to collect) and finally dry. Between the moments its clock can change anything it
// sleeps, so a frame costs nothing for the crops that are only growing.
#pragma once

#include <string>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/farm/BuildableKind.hpp"
#include "game/farm/GrowthTime.hpp"
#include "game/farm/TimeLeft.hpp"

namespace farm {

class PlantBase;

class Plant final : public BuildableKind<Plant>, public TimeLeftSource {
 public:
  static constexpr const char* kTypeName = "Plant";

 private:
  // What the last full stage check saw. While none of it changed, the check would switch
  // nothing: the same stage shows and it is still on (nothing was switched off anywhere since).
  // A stage handle matters only once its time has passed; the times themselves are read afresh.
  struct StageCheck {
    StageCheck() = default;
    StageCheck(const StageCheck&) {}
    StageCheck& operator=(const StageCheck&) = delete;
    bool valid = false;
    std::uint8_t passed = 0;  // which of the sprout, mature and dry times `now` was past
    std::uint64_t switch_offs = 0;
    const void* shown = nullptr;
    const void* seeds = nullptr;
    const void* sprout = nullptr;
  };
  std::uint8_t Passed(engine::DateTime now) const;
  bool StageUnchanged(engine::DateTime now) const;

 public:
  // The clock's times. Writing the end or a stage time wakes a sleeping crop; while it sleeps
  // its time left, in its three forms, is worked out when read.
  engine::DateTime PlantedTime;
  GrowthTime EndTime;
  // The zero date plus the time left.
  TimeLeftDate TimeLeftDT;
  GrowthTime SproutTime;
  GrowthTime MatureTime;
  GrowthTime DryTime;
  engine::TimeSpan SpriteShiftStep;
  // EndTime minus now at the last refresh; negative once overdue.
  TimeLeftSpan TimeLeftTS;

 private:
  StageCheck stage_check_;

 public:
  engine::Ref<engine::SpriteRenderer> SeedsSR;
  engine::Ref<engine::SpriteRenderer> SproutSR;
  engine::Ref<engine::SpriteRenderer> MatureSR;
  engine::Ref<engine::SpriteRenderer> DrySR;
  float GrowthTimeSec = 10;
  float DryTimeSec = 10;
  std::string ObjectName;
  bool isDry = false;
  // Time left as text in the current culture's long time form, for the action ring.
  TimeLeftText TimeLeftTXT;
  engine::Ref<PlantBase> ParentPB;
  // The times came from the save document and are not recomputed.
  bool Loaded = false;

  Type type() const override { return Type::Plant; }
  void set_type(Type) override {}
  engine::Component* ObjectScript() const override { return const_cast<Plant*>(this); }
  void set_ObjectScript(engine::Component*) override {}
  const std::string& objectName() const override { return ObjectName; }
  void set_objectName(std::string value) override { ObjectName = std::move(value); }
  // Handing the crop another stage to show, or another readiness, wakes it to check its stage
  // and readiness on the next frame.
  void set_spriteRenderer(engine::SpriteRenderer* value) override {
    Wake();
    BuildableKind<Plant>::set_spriteRenderer(value);
  }
  void set_Ready(bool value) override {
    Wake();
    BuildableKind<Plant>::set_Ready(value);
  }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnWake() override;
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
    v("TimeLeftTXT", TimeLeftTXT.Formatted());
    v("ParentPB", ParentPB);
    v("Loaded", Loaded);
  }

 private:
  // The same, at a `now` the frame tick reads once.
  void UpdateTime(engine::DateTime now);
  void ChangeSprite(engine::DateTime now);
  // Sleeps until the next moment the clock can change the crop's stage or readiness.
  void SleepTillNextChange(engine::DateTime now);
  void FollowWhileAsleep(bool time_left);
  // EndTime minus the clock at the scene's last frame tick, for the time left of a sleeping crop.
  engine::TimeSpan TimeLeftAtLastTick() const override;
};

}  // namespace farm

// A crop's handle to its bed needs the bed complete wherever crops are made.
#include "game/farm/PlantBase.hpp"  // IWYU pragma: export
