// ItemCell: one inventory cell, holding one item. It shows the item's picture and the name of
// the object it stands for; a tap uses the item. An item a tap can't use (a product, a booster
// the game has no use for yet) is never spent: the tap says what it is and how many there are.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/farm/Item.hpp"

namespace farm {

class ItemCell : public engine::ComponentOf<ItemCell> {
 public:
  static constexpr const char* kTypeName = "ItemCell";

  // The item this cell holds (a catalogue record, or one the inventory made for a purchase).
  engine::AssetRef<Item> item;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Text> Name;
  // How many items of this record the cell stands for, when it is more than one ("×3").
  engine::Ref<engine::Text> CountT;
  // Copy of the item's kind: decides the container the cell is sorted into.
  Item::Type type = Item::Type::Booster;

  // Shows `_item` in the cell and takes its kind.
  void FillInfo(Item* _item);
  // Keeps an item made at run time alive for as long as the cell holds it.
  void Hold(std::shared_ptr<Item> made) { held_ = std::move(made); }
  // Announces the use on the event bus and hands the cell to the inventory for removal; an
  // item a tap can't use stays, and the inventory window names it with its count.
  virtual void Use();
  // Shows the number of items the cell stands for (nothing for one).
  void ShowCount(std::size_t count);

  // Whether a tap does anything with `item`: it places the object the item names, refuels the
  // machinery or grows the plot.
  static bool Usable(const Item& item);

  // The name the cell shows for `item`: the record's name of the object it stands for, else
  // the object's own name, else the item's name (an item that places nothing).
  static std::string ShownName(const Item& item);

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("item", item);
    v("Icon", Icon);
    v("Name", Name);
    v("CountT", CountT);
    v("type", type);
  }

 private:
  std::shared_ptr<Item> held_;
};

}  // namespace farm
