#include "game/farm/Plant.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/time/Culture.hpp"
#include "game/farm/Countdown.hpp"

namespace farm {

const std::string& TimeLeftText::str() const {
  engine::DateTime left = left_;
  const engine::Culture* culture = culture_;
  if (sleeper_ != nullptr) {
    left = sleeper_->TimeLeftDT;
    culture = &sleeper_->scene().culture();
  }
  if (culture == nullptr) return text_;
  const std::int64_t second = left.Ticks() / engine::TimeSpan::kTicksPerSecond;
  if (second != formatted_second_ || culture != formatted_culture_) {
    text_ = culture->FormatLongTime(left);
    formatted_second_ = second;
    formatted_culture_ = culture;
  }
  return text_;
}

engine::TimeSpan Plant::TimeLeftAtLastTick() const {
  return EndTime - scene().TickedNow(*this);
}

void Plant::OnCreate() {
  for (engine::SpriteRenderer* stage : {SproutSR.get(), MatureSR.get(), DrySR.get()}) {
    if (stage != nullptr) stage->SetEnabled(false);
  }
  set_spriteRenderer(SeedsSR.get());
}

void Plant::OnFirstFrame() {
  // The placement controller put the seeds one order above the bed; every stage follows them.
  if (engine::SpriteRenderer* seeds = spriteRenderer()) {
    const std::int32_t order = seeds->sortingOrder();
    for (engine::SpriteRenderer* stage : {SproutSR.get(), MatureSR.get(), DrySR.get()}) {
      if (stage != nullptr) stage->SetSortingOrder(order);
    }
  }
  if (!Loaded) {
    PlantedTime = scene().Now();
    EndTime = PlantedTime + engine::TimeSpan::FromSeconds(GrowthTimeSec);
    // Half the growth time is taken in single precision before it becomes milliseconds.
    const float half = GrowthTimeSec * 0.5f;
    SpriteShiftStep = engine::TimeSpan::FromSeconds(half);
    SproutTime = PlantedTime + SpriteShiftStep;
    MatureTime = SproutTime + SpriteShiftStep;
    DryTime = MatureTime + engine::TimeSpan::FromSeconds(DryTimeSec);
  }
  UpdateTime();
}

void Plant::OnFrame() {
  // The time left seen here is the one of the last refresh, so a crop turns ready one frame
  // after the refresh that found the timer run out. One reading of the clock serves the tick.
  using Kind = BuildableKind<Plant>;
  const engine::DateTime now = scene().Now();
  if (!HasRunOut(TimeLeftTS.value_)) {
    UpdateTime(now);
    Kind::set_Ready(false);
  } else if (!Kind::Ready()) {
    Kind::set_Ready(true);
  }
  ChangeSprite(now);
  if (enabled()) SleepTillNextChange(now);
}

// Between frames nothing but the clock changes a crop that is left alone, and the clock only
// matters at known moments: its stage moves on after the sprout, mature and dry times, and it
// turns ready once the time left has run out. Until the first of them the crop sleeps, its time
// left following the clock by itself; its times, its stage and its readiness wake it when
// anything else changes them, and the shown stage's renderer when it is switched.
void Plant::SleepTillNextChange(engine::DateTime now) {
  const bool refreshing = !HasRunOut(TimeLeftTS.value_);
  engine::DateTime next = engine::DateTime::MaxValue();
  if (refreshing) {
    const engine::DateTime watch = EndTime - kRunOutWatch;
    if (watch <= now) return;
    next = watch;
  } else if (!Ready()) {
    return;  // it turns ready on the next frame
  }
  // A stage moves on in the first frame after its time.
  const engine::DateTime stages[] = {SproutTime, MatureTime, DryTime};
  for (const engine::DateTime& stage : stages) {
    const engine::DateTime passed = stage + engine::TimeSpan(1);
    if (now <= stage && passed < next) next = passed;
  }
  if (next == engine::DateTime::MaxValue()) return;
  SleepUntil(next, spriteRenderer());
  if (Asleep()) FollowWhileAsleep(refreshing);
}

void Plant::FollowWhileAsleep(bool time_left) {
  for (GrowthTime* time : {&EndTime, &SproutTime, &MatureTime, &DryTime}) time->sleeper_ = this;
  if (!time_left) return;
  TimeLeftTS.sleeper_ = this;
  TimeLeftDT.sleeper_ = this;
  TimeLeftTXT.sleeper_ = this;
}

void Plant::OnWake() {
  const bool followed = TimeLeftTS.sleeper_ != nullptr;
  // The time left of the last tick the crop slept through, before anything changes.
  const engine::DateTime last_tick = followed ? scene().TickedNow(*this) : engine::DateTime();
  for (GrowthTime* time : {&EndTime, &SproutTime, &MatureTime, &DryTime}) time->sleeper_ = nullptr;
  TimeLeftTS.sleeper_ = nullptr;
  TimeLeftDT.sleeper_ = nullptr;
  TimeLeftTXT.sleeper_ = nullptr;
  if (followed) UpdateTime(last_tick);
}

void Plant::UpdateTime() {
  Wake();
  UpdateTime(scene().Now());
}

void Plant::UpdateTime(engine::DateTime now) {
  RefreshTimeLeft(EndTime, now, TimeLeftDT.value_, TimeLeftTS.value_);
  TimeLeftTXT.Show(TimeLeftDT.value_, scene().culture());
}

void Plant::ChangeSprite() {
  Wake();
  ChangeSprite(scene().Now());
}

std::uint8_t Plant::Passed(engine::DateTime now) const {
  return static_cast<std::uint8_t>((now > SproutTime ? 1 : 0) | (now > MatureTime ? 2 : 0) |
                                   (now > DryTime ? 4 : 0));
}

bool Plant::StageUnchanged(engine::DateTime now) const {
  const StageCheck& c = stage_check_;
  if (!c.valid || c.switch_offs != scene().switchOffs()) return false;
  const std::uint8_t passed = Passed(now);
  if (passed != c.passed || (passed & 4) != 0) return false;  // past the dry time: it dries
  if (c.shown != spriteRendererRef().AssignedTarget()) return false;
  if ((passed & 1) != 0 && c.seeds != SeedsSR.AssignedTarget()) return false;
  return (passed & 2) == 0 || c.sprout == SproutSR.AssignedTarget();
}

void Plant::ChangeSprite(engine::DateTime now) {
  if (StageUnchanged(now)) return;
  engine::SpriteRenderer* const before = spriteRenderer();
  engine::SpriteRenderer* shown = before;
  if (now > SproutTime && shown == SeedsSR.get()) {
    set_spriteRenderer(SproutSR.get());
    shown = spriteRenderer();
  }
  if (now > MatureTime && shown == SproutSR.get()) {
    set_spriteRenderer(MatureSR.get());
    shown = spriteRenderer();
  }
  if (now > DryTime) {
    DryOut();
    shown = spriteRenderer();
  }
  // Only the stage shown is on; a stage that stays is left alone rather than switched off and
  // on again every frame.
  if (before != nullptr && before != shown) before->SetEnabled(false);
  if (shown != nullptr) shown->SetEnabled(true);
  StageCheck& c = stage_check_;
  c.valid = true;
  c.passed = Passed(now);
  c.switch_offs = scene().switchOffs();  // after this check's own switching
  c.shown = spriteRendererRef().AssignedTarget();
  c.seeds = SeedsSR.AssignedTarget();
  c.sprout = SproutSR.AssignedTarget();
}

void Plant::DryOut() {
  set_spriteRenderer(DrySR.get());
  isDry = true;
  SetEnabled(false);
  // A dried crop gets no more ticks, so its readiness is settled now from the time left of this
  // frame: a crop that ripened and dried while no frames ran (the game suspended) would
  // otherwise keep the stale "not ready" of its last tick and could never be collected.
  if (!Ready() && HasRunOut(EndTime - scene().Now())) set_Ready(true);
}

void Plant::PlantInit(engine::DateTime plantedTime, engine::DateTime endTime,
                      engine::DateTime sproutTime, engine::DateTime timeLeftDt,
                      engine::DateTime matureTime, engine::DateTime dryTime, std::string name) {
  Wake();
  PlantedTime = plantedTime;
  EndTime = endTime;
  TimeLeftDT.value_ = timeLeftDt;
  SproutTime = sproutTime;
  MatureTime = matureTime;
  DryTime = dryTime;
  Loaded = true;
  ObjectName = std::move(name);
}

}  // namespace farm
