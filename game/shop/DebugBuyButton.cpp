#include "game/shop/DebugBuyButton.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void DebugBuyButton::OnFirstFrame() {
  if (BuildableObject* entry = Entry.get()) {
    if (Buildable* t = entry->objectTemplate.get()) {
      t->set_Profit(entry->Profit);
      t->set_CrystallProfit(entry->CrystalProfit);
      t->set_ItemProfit(entry->ItemProfit.get());
      t->buildableObject = entry;
    }
  }
  WireClick(object().GetComponent<engine::Button>(), *this, &DebugBuyButton::Buy);
}

void DebugBuyButton::Buy() {
  BuildableObject* entry = Entry.get();
  if (entry == nullptr || !entry->objectTemplate) return;
  // Like the shop's open button, nothing is sold while a placement runs: the price would be
  // charged for an object the placement controller ignores.
  const BuildingManager* placement = BuildingManager::instance.get();
  if (placement != nullptr && placement->currentBuilding() != nullptr) return;
  EventsManager::OnConfirmBuy(false, entry->objectTemplate.get(), entry->Price, entry->crystalPrice,
                              false);
}

}  // namespace farm
