/*
 * Turns four event bus notices into one on/off state for the listed buttons. Locks aren't counted,
 * so a single confirm or cancel releases them however many notices locked them. The subscriptions
 * last until OnDestroyed clears them.
 */
#include "game/inventory/LockDuringPlacement.hpp"

#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"

namespace farm {

void LockDuringPlacement::OnFirstFrame() {
  // A purchase locks only once it is paid (onSuccesBuy), so a refused one never locks.
  events_.Add(EventsManager::onSuccesBuy, this, &LockDuringPlacement::LockForPurchase);
  events_.Add(EventsManager::UseItemHandler, this, &LockDuringPlacement::LockForItem);
  events_.Add(EventsManager::onConfirmBuild, this, &LockDuringPlacement::Unlock);
  events_.Add(EventsManager::onCancelBuild, this, &LockDuringPlacement::UnlockAfterCancel);
}

void LockDuringPlacement::SetInteractable(bool on) {
  for (const auto& button : buttons) {
    if (engine::Button* b = button.get()) b->interactable = on;
  }
}

void LockDuringPlacement::LockForPurchase(Buildable* /*obj*/) {
  SetInteractable(false);
}

void LockDuringPlacement::LockForItem(engine::Component* /*sender*/, Item* item) {
  // An item without a buildable starts no placement, so no confirm or cancel would follow to
  // unlock the buttons.
  if (item != nullptr && item->buildable) SetInteractable(false);
}

void LockDuringPlacement::Unlock() {
  SetInteractable(true);
}

void LockDuringPlacement::UnlockAfterCancel(std::int32_t /*price*/, bool /*crystal*/) {
  SetInteractable(true);
}

}  // namespace farm
