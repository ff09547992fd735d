// Developer control: a scene button that gives one task row a known content (plant, count,
// prize), so test scenes and scripted runs can play a task without depending on the draw.
// Not part of the game's own scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "game/farm/Item.hpp"

namespace farm {

class DebugTaskButton : public engine::ComponentOf<DebugTaskButton> {
 public:
  static constexpr const char* kTypeName = "DebugTaskButton";

  // Which task of the list, from 0.
  std::int32_t Row = 0;
  // Asset name of the plant template to collect.
  std::string PlantName;
  std::int32_t Count = 1;
  // None: the task pays nothing.
  engine::AssetRef<Item> Prize;

  void OnFirstFrame() override;
  // Gives the task its content once it has drawn its own; nothing before that.
  void Apply();

  template <class V>
  void Fields(V& v) {
    v("Row", Row);
    v("PlantName", PlantName);
    v("Count", Count);
    v("Prize", Prize);
  }
};

}  // namespace farm
