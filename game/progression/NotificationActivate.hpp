// The hiding of one notification slot: after each Activate the slot's object stays up for six
// one-second steps of game time and is then deactivated.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"

namespace farm {

class NotificationActivate : public engine::ComponentOf<NotificationActivate> {
 public:
  static constexpr const char* kTypeName = "NotificationActivate";

  // Seconds counted since the last activation.
  std::int32_t num = 0;

  // Starts the count again; the slot hides about six seconds after the latest call.
  void Activate();

  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine HideLater();
};

}  // namespace farm
