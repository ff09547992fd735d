// A window that is nothing but an animated element (the placement's cancel button, for one).
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class CommonAnimator : public engine::ComponentOf<CommonAnimator, Window> {
 public:
  static constexpr const char* kTypeName = "CommonAnimator";

  engine::Ref<engine::Animator> anim;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  bool OverTheFarm() const override { return false; }

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
  }
};

}  // namespace farm
