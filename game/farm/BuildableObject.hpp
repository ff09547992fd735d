// BuildableObject: the catalogue record of one shop entry, pointing at the template of the
// object it sells.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/Record.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/Item.hpp"

namespace farm {

class BuildableObject : public engine::RecordOf<BuildableObject> {
 public:
  static constexpr const char* kTypeName = "BuildableObject";

  std::string Name;
  std::int32_t Price = 0;
  bool crystalPrice = false;
  std::int32_t Profit = 0;
  bool CrystalProfit = false;
  // Granted when an object of this entry is placed and each time it is collected.
  std::int32_t Exp = 0;
  engine::AssetRef<Item> ItemProfit;
  std::int32_t MinLevel = 0;
  engine::Ref<Buildable> objectTemplate;
  engine::AssetRef<const engine::Sprite> Preview;

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("Price", Price);
    v("crystalPrice", crystalPrice);
    v("Profit", Profit);
    v("CrystalProfit", CrystalProfit);
    v("Exp", Exp);
    v("ItemProfit", ItemProfit);
    v("MinLevel", MinLevel);
    v("objectTemplate", objectTemplate);
    v("Preview", Preview);
  }
};

}  // namespace farm
