// ItemCell: one inventory cell, holding one item. It shows the item's picture and the name of
// the object it stands for; a tap uses the item.
#pragma once

#include <memory>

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
  // Copy of the item's kind: decides the container the cell is sorted into.
  Item::Type type = Item::Type::Booster;

  // Shows `_item` in the cell and takes its kind.
  void FillInfo(Item* _item);
  // Keeps an item made at run time alive for as long as the cell holds it.
  void Hold(std::shared_ptr<Item> made) { held_ = std::move(made); }
  // Announces the use on the event bus and hands the cell to the inventory for removal.
  virtual void Use();

  // The name the cell shows for `item`: the record's name of the object it stands for, else
  // the object's own name, else the item's name (an item that places nothing).
  static std::string ShownName(const Item& item);

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("item", item);
    v("Icon", Icon);
    v("Name", Name);
    v("type", type);
  }

 private:
  std::shared_ptr<Item> held_;
};

}  // namespace farm
