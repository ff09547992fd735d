// BuildableObject: the catalogue record of one shop entry, pointing at the template of the
// object it sells.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Ref.hpp"
#include "game/farm/Buildable.hpp"

namespace engine {
class Sprite;
}

namespace farm {

class Item;

class BuildableObject {
 public:
  std::string Name;
  std::int32_t Price = 0;
  bool crystalPrice = false;
  std::int32_t Profit = 0;
  bool CrystalProfit = false;
  // Granted when an object of this entry is placed and each time it is collected.
  std::int32_t Exp = 0;
  Item* ItemProfit = nullptr;
  std::int32_t MinLevel = 0;
  engine::Ref<Buildable> objectTemplate;
  const engine::Sprite* Preview = nullptr;

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("Price", Price);
    v("crystalPrice", crystalPrice);
    v("Profit", Profit);
    v("CrystalProfit", CrystalProfit);
    v("Exp", Exp);
    v("MinLevel", MinLevel);
    v("objectTemplate", objectTemplate);
  }
};

}  // namespace farm
