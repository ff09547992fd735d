/*
 * Turns a click on the button of the same object into a received-item event, with this component
 * as the sender.
 */
#include "game/inventory/DebugGiveItemButton.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void DebugGiveItemButton::OnFirstFrame() {
  WireClick(object().GetComponent<engine::Button>(), *this, &DebugGiveItemButton::Give);
}

void DebugGiveItemButton::Give() {
  // Without a prize the click does nothing.
  if (Item* prize = Prize.get()) EventsManager::GetItem(this, prize);
}

}  // namespace farm
