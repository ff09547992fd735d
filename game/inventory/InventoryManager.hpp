// The inventory: one cell per item, sorted into four containers by the item's kind (boosters,
// machinery, products, objects bought for later placement). Items arrive on collect, as task
// prizes, from purchases sent to the inventory and from the saved game; using a cell announces
// the use on the event bus and removes the cell. Items a tap can't use pile up in one shown cell
// per record, which says how many there are; each of them keeps its own cell behind it (and its
// own element in the save).
#pragma once

#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Item.hpp"
#include "game/inventory/ItemCell.hpp"

namespace engine {
class Sprite;
}

namespace farm {

class Buildable;
class Window;

class InventoryManager : public engine::ComponentOf<InventoryManager> {
 public:
  static constexpr const char* kTypeName = "InventoryManager";

  // The single instance.
  static engine::Ref<InventoryManager> instance;

  // Every cell, in order of addition.
  std::vector<engine::Ref<ItemCell>> Objects;
  // The containers, one per item kind; set in the scene.
  engine::Ref<engine::Transform> Boosters;
  engine::Ref<engine::Transform> Technic;
  engine::Ref<engine::Transform> Products;
  engine::Ref<engine::Transform> FromShop;
  engine::Ref<ItemCell> CellTemplate;
  // A line of the inventory window that says what a tapped item with no use is, and how many.
  engine::Ref<engine::Text> ItemInfoT;

  // Adds one cell for `item` and returns it (none without a cell template or an item).
  ItemCell* AddObject(Item* item);
  // Announces the item and moves the cell under the container of its kind.
  void DistributeCell(ItemCell& cell);
  // Removes a used cell: at once, or for an object bought into the inventory once the
  // placement it started is confirmed.
  void DeleteObject(ItemCell& itemCell);

  // Appends one save element per cell, in order, as the last children of `parent`.
  void GetElement(pugi::xml_node parent) const;
  // Rebuilds one cell from a saved "Item" or "FromShop" element. A name with no match in the
  // catalogue skips the cell, with a log line.
  void Load(const pugi::xml_node& element);

  // How many cells hold `item`.
  std::size_t CountOf(const Item* item) const;
  // Says what `item` is and how many the player has (a tap on an item with no use).
  void ShowInfo(const Item& item);

  // The container for `type`, or none for a kind outside the four.
  engine::Transform* ContainerOf(Item::Type type) const;
  // The cell waiting for the confirmation of its placement, or none.
  ItemCell* pendingRemoval() const { return pending_.get(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("Boosters", Boosters);
    v("Technic", Technic);
    v("Products", Products);
    v("FromShop", FromShop);
    v("CellTemplate", CellTemplate);
    v("ItemInfoT", ItemInfoT);
  }

 private:
  ItemCell* AddMadeItem(std::shared_ptr<Item> made);
  void AddPrize(engine::Component* sender, Item* item);
  void AddCollected(Buildable* buildable);
  void AddBought(Buildable* buildable, const engine::Sprite* icon);
  // A window that opens starts without the line of an earlier tap.
  void ClearInfo(Window* window);
  void RemovePending();
  void DropPending(std::int32_t price, bool crystal);
  void Remove(ItemCell& cell);
  // The shown cell of `item`'s pile (an item a tap can't use), or none.
  ItemCell* ShownCellOf(const Item* item) const;
  // After a cell of the pile came or went: one cell shown, with the pile's count.
  void Restack(const Item* item);

  engine::Ref<ItemCell> pending_;
  EventSubscriptions events_;
};

}  // namespace farm
