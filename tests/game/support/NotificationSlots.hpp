// Test helper: the HUD's notification slots as the scene authors them — each an object with
// an image, a text and a NotificationActivate, starting hidden — listed in a PublicVariables.
//
//   NotificationSlots slots(scene, 3);
//   Notification::AddNotification("Привет", engine::Color::Green());
//   EXPECT_EQ(slots.Text(0).text, "Привет");
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PublicVariables.hpp"
#include "game/progression/NotificationActivate.hpp"

namespace farm {

class NotificationSlots {
 public:
  NotificationSlots(engine::Scene& scene, int count) {
    auto& variables = scene.CreateObject("Variables").AddComponent<PublicVariables>();
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& slot = scene.CreateObject("Notice" + std::to_string(i));
      slot.AddComponent<engine::RectTransform>();
      auto& image = slot.AddComponent<engine::Image>();
      auto& activate = slot.AddComponent<NotificationActivate>();
      engine::SceneObject& label = scene.CreateObject("Text", &slot);
      label.AddComponent<engine::RectTransform>();
      auto& text = label.AddComponent<engine::Text>();
      slot.SetActive(false);
      variables.txtNotification.items.emplace_back(text);
      variables.imgNotification.items.emplace_back(image);
      variables.actNotification.items.emplace_back(activate);
      slots_.push_back(&slot);
    }
  }

  engine::SceneObject& Slot(int i) const { return *slots_[static_cast<std::size_t>(i)]; }
  engine::Text& Text(int i) const {
    return *Slot(i).children().front()->GetComponent<engine::Text>();
  }
  bool Shown(int i) const { return Slot(i).activeInHierarchy(); }

 private:
  std::vector<engine::SceneObject*> slots_;
};

}  // namespace farm
