// Item: the record of one kind of inventory item (authored, or made at run time for an object
// bought into the inventory). Items are compared by identity.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/Record.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Buildable.hpp"

namespace farm {

class Item : public engine::RecordOf<Item> {
 public:
  static constexpr const char* kTypeName = "Item";

  // Decides the inventory section the item is shown in.
  enum class Type : std::int32_t { Booster = 0, Technic = 1, Product = 2, FromShop = 3 };

  engine::AssetRef<const engine::Sprite> Icon;
  std::string Name;
  Type type = Type::Booster;
  // Template of the object that using the item places (none for items that place nothing).
  engine::Ref<Buildable> buildable;

  // Describes the item in one go and hands it back.
  Item& FillInfo(const engine::Sprite* icon, std::string name, Type type, Buildable* b);

  template <class V>
  void Fields(V& v) {
    v("Icon", Icon);
    v("Name", Name);
    v("type", type);
    v("buildable", buildable);
  }
};

}  // namespace farm

// Content files may name an item's kind ("type": "Product") instead of giving its number.
template <>
struct engine::EnumNames<farm::Item::Type> {
  static constexpr engine::EnumName kNames[] = {
      {"Booster", 0}, {"Technic", 1}, {"Product", 2}, {"FromShop", 3}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
