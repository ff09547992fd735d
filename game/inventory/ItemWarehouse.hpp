// ItemWarehouse: a warehouse record, pairing the template of an object with its picture.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/Record.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"

namespace farm {

class ItemWarehouse : public engine::RecordOf<ItemWarehouse> {
 public:
  static constexpr const char* kTypeName = "ItemWarehouse";

  engine::Ref<engine::SceneObject> object;
  engine::AssetRef<const engine::Sprite> sprite;

  template <class V>
  void Fields(V& v) {
    v("object", object);
    v("sprite", sprite);
  }
};

}  // namespace farm
