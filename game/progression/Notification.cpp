/*
 * Writes each message into the next slot of a ring held in static members. AddNotification first
 * has TakeSlots refresh the slot handles if PublicVariables is another one, then steps the index,
 * fills the text, switches the slot's parts on and restarts its hiding count.
 */
#include "game/progression/Notification.hpp"

#include <utility>

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PublicVariables.hpp"
#include "game/progression/NotificationActivate.hpp"

namespace farm {

std::vector<engine::Ref<engine::Text>> Notification::txtNotif;
std::vector<engine::Ref<engine::Image>> Notification::imgNotif;
std::vector<engine::Ref<NotificationActivate>> Notification::actNotif;
std::int32_t Notification::num = -1;
engine::Ref<PublicVariables> Notification::taken_from_;

namespace {

void Show(engine::Component* part) {
  if (part != nullptr) part->object().SetActive(true);
}

}  // namespace

void Notification::TakeSlots() {
  // Taken again only when the scene's PublicVariables is another one (a new scene).
  PublicVariables* variables = PublicVariables::instance.get();
  if (taken_from_.get() == variables) return;
  taken_from_ = engine::Ref<PublicVariables>(variables);
  num = -1;
  txtNotif.clear();
  imgNotif.clear();
  actNotif.clear();
  if (variables == nullptr) return;
  txtNotif = variables->txtNotification.items;
  imgNotif = variables->imgNotification.items;
  actNotif = variables->actNotification.items;
}

void Notification::AddNotification(std::string txt, engine::Color color) {
  TakeSlots();
  const auto slots = static_cast<std::int32_t>(txtNotif.size());
  if (slots == 0) return;
  // From -1 the first message gets slot 0. With three slots the index runs 0, 1, 2, 0, so a fourth
  // message takes over the first one's slot. The return above keeps the divisor from being 0.
  num = (num + 1) % slots;
  const auto i = static_cast<std::size_t>(num);
  if (engine::Text* text = txtNotif[i].get()) {
    text->text = std::move(txt);
    text->color = color;
    Show(text);
  }
  // The text list alone sets the number of slots, so the index is checked against the other two
  // lists.
  if (i < imgNotif.size()) Show(imgNotif[i].get());
  if (i < actNotif.size()) {
    if (NotificationActivate* slot = actNotif[i].get()) {
      Show(slot);
      slot->Activate();
    }
  }
}

void Notification::Reset() {
  taken_from_ = {};
  num = -1;
  txtNotif.clear();
  imgNotif.clear();
  actNotif.clear();
}

}  // namespace farm
