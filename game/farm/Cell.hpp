// Cell: marks a scene object as terrain (objects other than crops are put down only over one)
// and grows when the player uses one of the three terrain scaling items.
#pragma once

#include <cstdint>
#include <pugixml.hpp>

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/Vector.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Item.hpp"

namespace farm {

class Cell : public engine::ComponentOf<Cell> {
 public:
  static constexpr const char* kTypeName = "Cell";

  // The most recently created cell; the save document keeps its scale.
  static inline Cell* c = nullptr;

  // The most the terrain grows, in all: a plot a thousand times its first size, far past any
  // play. A saved game that would grow it further is not taken.
  static constexpr std::int32_t kMaxScaleFactor = 1000;

  // Total growth applied so far.
  std::int32_t ScaleFactor = 0;
  // The items that grow the cell by 1, 2 and 3 (compared by identity).
  engine::AssetRef<Item> x1;
  engine::AssetRef<Item> x2;
  engine::AssetRef<Item> x3;
  engine::Ref<engine::Transform> tr;
  // The last growth step applied.
  engine::Vec3 scaleVector{};

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // Grows the cell by `value` units of scale; values below 1 change nothing.
  void Scale(std::int32_t value);
  // Handler of UseItemHandler: a scaling item grows the cell.
  void OnUseItem(engine::Component* sender, Item* item);
  // How much using `item` grows the cell: 1, 2 or 3 for the scaling items, 0 for any other.
  std::int32_t ScaleOf(const Item* item) const;
  // Appends the "CScaFact" save element (the scale factor as its text) and returns it.
  pugi::xml_node GetElement(pugi::xml_node parent) const;

  template <class V>
  void Fields(V& v) {
    v("ScaleFactor", ScaleFactor);
    v("x1", x1);
    v("x2", x2);
    v("x3", x3);
    v("tr", tr);
    v("scaleVector", scaleVector);
  }

 private:
  EventSubscriptions events_;
};

}  // namespace farm
