// Developer control: a scene button that gives the player experience, so test scenes and
// scripted runs can reach a level-up without playing for it. Not part of the game's own scene.
#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"

namespace farm {

class DebugExpButton : public engine::ComponentOf<DebugExpButton> {
 public:
  static constexpr const char* kTypeName = "DebugExpButton";

  // Experience given on a click.
  std::int32_t Exp = 100;

  // Wires the button on its own object.
  void OnFirstFrame() override;
  // Gives Exp to the player's stats, when there are any.
  void Give();

  template <class V>
  void Fields(V& v) {
    v("Exp", Exp);
  }
};

}  // namespace farm
