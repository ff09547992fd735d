/*
 * Keeps the open button in step with two things: whether the window is open and whether a
 * placement runs. Clicks and bus events meet in SetOpenInteractable, and placing_ carries the
 * placement past the moment the window closes. The subscriptions are made on the first frame and
 * dropped on destruction.
 */
#include "game/shop/ShopWindow.hpp"

#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

engine::Ref<ShopWindow> ShopWindow::instance;

void ShopWindow::OnCreate() {
  instance = engine::Ref<ShopWindow>(this);
}

void ShopWindow::OnDestroyed() {
  events_.Clear();
  // Another shop may have taken over instance since; its reference then stays.
  if (instance.get() == this) instance = nullptr;
}

void ShopWindow::OnFirstFrame() {
  WireClick(OpenB.get(), *this, &ShopWindow::Open);
  WireClick(CloseB.get(), *this, &ShopWindow::Close);
  events_.Add(EventsManager::onSuccesBuy, this, &ShopWindow::HandleSuccesBuy);
  events_.Add(EventsManager::onConfirmBuy, this, &ShopWindow::HandleConfirmBuy);
  events_.Add(EventsManager::onConfirmBuild, this, &ShopWindow::HandleConfirmBuild);
  events_.Add(EventsManager::onCancelBuild, this, &ShopWindow::HandleCancelBuild);
  events_.Add(EventsManager::UseItemHandler, this, &ShopWindow::HandleUseItem);
  events_.Add(BuildingManager::onMoveStarted, this, &ShopWindow::HandleMoveStarted);
}

void ShopWindow::Open() {
  Window::Open();
  SetOpenInteractable(false);
  EventsManager::OnOpenShop();
}

void ShopWindow::Close() {
  Window::Close();
  // The purchase that closes the shop has started a placement: the button waits for its end,
  // whichever of the shop and the player stats heard the purchase first.
  SetOpenInteractable(!placing_);
  EventsManager::OnCloseShop();
}

void ShopWindow::SetOpenInteractable(bool on) {
  if (engine::Button* button = OpenB.get()) button->interactable = on;
}

void ShopWindow::PlacementStarted() {
  placing_ = true;
  SetOpenInteractable(false);
}

void ShopWindow::PlacementEnded() {
  placing_ = false;
  SetOpenInteractable(true);
}

void ShopWindow::HandleSuccesBuy(Buildable* /*obj*/) {
  // Set before Close(), which reads it: with placing_ still false the button would be enabled
  // while the bought object is being placed.
  placing_ = true;
  Close();
}

void ShopWindow::HandleConfirmBuy(bool toInv, Buildable* /*obj*/, std::int32_t /*price*/,
                                  bool /*crystall*/, bool /*toItem*/) {
  // Leaves placing_ alone, so a later Close() with no placement running enables the button again.
  if (!toInv) SetOpenInteractable(false);
}

void ShopWindow::HandleConfirmBuild() {
  PlacementEnded();
}

void ShopWindow::HandleCancelBuild(std::int32_t /*price*/, bool /*crystal*/) {
  PlacementEnded();
}

void ShopWindow::HandleUseItem(engine::Component* /*sender*/, Item* item) {
  // An item of another type, or none, leaves the button as it is.
  if (item != nullptr && item->type == Item::Type::FromShop) PlacementStarted();
}

void ShopWindow::HandleMoveStarted(Buildable* /*buildable*/) {
  PlacementStarted();
}

}  // namespace farm
