// The tasks window: the quest panel, opened and closed by its two buttons.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class TasksWindow : public engine::ComponentOf<TasksWindow, Window> {
 public:
  static constexpr const char* kTypeName = "TasksWindow";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> CloseB;
  engine::Ref<engine::Button> OpenB;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("CloseB", CloseB);
    v("OpenB", OpenB);
  }
};

}  // namespace farm
