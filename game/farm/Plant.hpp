// Plant: a crop on a bed. From its first frame it runs its own clock: seeds, sprout, mature
// (ready to collect) and finally dry.
#pragma once

#include <string>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/time/TimeSpan.hpp"
#include "game/farm/BuildableKind.hpp"

namespace engine {
class Culture;
}  // namespace engine

namespace farm {

class PlantBase;

class Plant final : public BuildableKind<Plant> {
 public:
  static constexpr const char* kTypeName = "Plant";

 private:
  // What TimeLeftTXT was formatted from: the text only changes with the whole second and the
  // culture, so it is formatted again only when one of them does. A copy formats afresh.
  struct ShownText {
    ShownText() = default;
    ShownText(const ShownText&) {}
    ShownText& operator=(const ShownText&) = delete;
    std::int64_t second = -1;
    const engine::Culture* culture = nullptr;
  };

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
  // The clock's times come first, with what the tick keeps beside them: a frame reads them
  // together.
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

 private:
  ShownText shown_text_;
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
  std::string TimeLeftTXT;
  engine::Ref<PlantBase> ParentPB;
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

 private:
  // The same, at a `now` the frame tick reads once.
  void UpdateTime(engine::DateTime now);
  void ChangeSprite(engine::DateTime now);
};

}  // namespace farm

// A crop's handle to its bed needs the bed complete wherever crops are made.
#include "game/farm/PlantBase.hpp"  // IWYU pragma: export
