// Starts the game as a first start does: one second after its first frame it announces that
// the game has loaded, so the loading screen lifts on the plot the scene gives. The storage
// client takes this over once it exists (it raises the event itself after its own start).
#pragma once

#include "engine/scene/Component.hpp"

namespace farm {

class FirstStart : public engine::ComponentOf<FirstStart> {
 public:
  static constexpr const char* kTypeName = "FirstStart";

  template <class V>
  void Fields(V&) {}

  void OnFirstFrame() override;

 private:
  void Loaded();
};

}  // namespace farm
