// PlayerControllerPC: the camera controller of the plot. This is its smallest form — the single
// instance and the pan flag that object presses read; the camera controller itself (panning,
// gliding, the view camera) is built on the placement branch and replaces this file.
#pragma once

#include "engine/scene/Component.hpp"

namespace farm {

class PlayerControllerPC : public engine::ComponentOf<PlayerControllerPC> {
 public:
  static constexpr const char* kTypeName = "PlayerControllerPC";

  static inline PlayerControllerPC* pc = nullptr;

  // A pan has started during the current press.
  bool Moving() const { return moving_; }

  void OnCreate() override { pc = this; }
  void OnDestroyed() override {
    if (pc == this) pc = nullptr;
  }

  template <class V>
  void Fields(V&) {}

 private:
  bool moving_ = false;
};

}  // namespace farm
