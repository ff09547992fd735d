#include "game/inventory/ItemCell.hpp"

#include "engine/ui/Button.hpp"
#include "game/actions/TechniqueManager.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Cell.hpp"
#include "game/inventory/InventoryManager.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

std::string ItemCell::ShownName(const Item& item) {
  const Buildable* b = item.buildable.get();
  if (b == nullptr) return item.Name;
  if (b->buildableObject != nullptr && !b->buildableObject->Name.empty()) {
    return b->buildableObject->Name;
  }
  if (!b->objectName().empty()) return b->objectName();
  return item.Name;
}

void ItemCell::FillInfo(Item* _item) {
  item = _item;
  if (_item == nullptr) return;
  if (Icon) Icon->SetSprite(_item->Icon.get());
  if (Name) Name->text = ShownName(*_item);
  type = _item->type;
}

void ItemCell::OnFirstFrame() {
  // The move into a container may have changed the scale.
  transform().SetLocalScale({1, 1, 1});
  WireClick(object().GetComponent<engine::Button>(), *this, &ItemCell::Use);
}

bool ItemCell::Usable(const Item& item) {
  if (item.buildable) return true;
  if (item.type == Item::Type::Technic) return TechniqueManager::instance != nullptr;
  return Cell::c != nullptr && Cell::c->ScaleOf(&item) > 0;
}

void ItemCell::ShowCount(std::size_t count) {
  engine::Text* text = CountT.get();
  if (text == nullptr) return;
  text->text = count > 1 ? "×" + std::to_string(count) : std::string();
  text->object().SetActive(count > 1);
}

void ItemCell::Use() {
  if (item != nullptr && !Usable(*item)) {
    if (InventoryManager* inventory = InventoryManager::instance.get()) inventory->ShowInfo(*item);
    return;
  }
  // The placement controller places one object at a time: an object bought into the inventory
  // and used while another placement runs is not placed, so it stays in the inventory.
  const BuildingManager* placement = BuildingManager::instance.get();
  const bool placing_before = placement != nullptr && placement->currentBuilding() != nullptr;
  EventsManager::OnUseItem(this, item.get());
  if (type == Item::Type::FromShop && placing_before) return;
  if (InventoryManager* inventory = InventoryManager::instance.get())
    inventory->DeleteObject(*this);
}

}  // namespace farm
