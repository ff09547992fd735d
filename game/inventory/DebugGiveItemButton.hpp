// Developer control: a scene button that hands the player one item as a finished task pays
// its prize (GetItemHandler), so test scenes and scripted runs can fill the inventory without
// playing a task. Not part of the game's own scene.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "game/farm/Item.hpp"

namespace farm {

class DebugGiveItemButton : public engine::ComponentOf<DebugGiveItemButton> {
 public:
  static constexpr const char* kTypeName = "DebugGiveItemButton";

  // The item handed out on a click.
  engine::AssetRef<Item> Prize;

  void Give();

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("Prize", Prize);
  }
};

}  // namespace farm
