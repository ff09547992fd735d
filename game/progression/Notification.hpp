// Notification: the entry point through which parts ask for a short pop-up message. It shows
// each message in the next of the HUD's notification slots, in turn from the first, and lets
// that slot's NotificationActivate hide it a few seconds later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace farm {

class NotificationActivate;
class PublicVariables;

class Notification {
 public:
  Notification() = delete;

  // The slots, one entry per slot and the same index in all three, taken from
  // PublicVariables::instance when a notification is first asked for in its scene.
  static std::vector<engine::Ref<engine::Text>> txtNotif;
  static std::vector<engine::Ref<engine::Image>> imgNotif;
  static std::vector<engine::Ref<NotificationActivate>> actNotif;
  // Index of the slot used last; -1 before the first notification.
  static std::int32_t num;

  // Shows `txt` in `color` in the next slot and starts its hiding. Without slots nothing shows.
  static void AddNotification(std::string txt, engine::Color color);

  // Forgets the slots and the index, as at the start of the process.
  static void Reset();

 private:
  static void TakeSlots();
  static engine::Ref<PublicVariables> taken_from_;
};

}  // namespace farm
