// A button that shows a warehouse record: its image takes the record's picture.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/inventory/ItemWarehouse.hpp"

namespace farm {

class WarehouseCreateShowButton : public engine::ComponentOf<WarehouseCreateShowButton> {
 public:
  static constexpr const char* kTypeName = "WarehouseCreateShowButton";

  engine::AssetRef<ItemWarehouse> item;

  void OnFirstFrame() override {
    auto* image = object().GetComponent<engine::Image>();
    if (image != nullptr && item) image->SetSprite(item->sprite.get());
  }

  template <class V>
  void Fields(V& v) {
    v("item", item);
  }
};

}  // namespace farm
