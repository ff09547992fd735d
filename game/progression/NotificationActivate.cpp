#include "game/progression/NotificationActivate.hpp"

#include "engine/scene/SceneObject.hpp"

namespace farm {

void NotificationActivate::Activate() {
  // A count still running from an earlier activation would step `num` too and cut the new
  // notice short, so the slot keeps one count at a time.
  StopAllRoutines();
  num = 0;
  StartRoutine(HideLater());
}

engine::Routine NotificationActivate::HideLater() {
  while (num <= 5) {
    ++num;
    co_await engine::Seconds{1.0f};
  }
  object().SetActive(false);
}

}  // namespace farm
