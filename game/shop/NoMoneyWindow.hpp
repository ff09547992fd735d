// The window that says a purchase could not be paid; it opens on every refused purchase and
// closes with its button.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class Buildable;

class NoMoneyWindow : public engine::ComponentOf<NoMoneyWindow, Window> {
 public:
  static constexpr const char* kTypeName = "NoMoneyWindow";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> CloseB;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("CloseB", CloseB);
  }

 private:
  void OpenOnRefusal(Buildable* obj);

  EventSubscriptions events_;
};

}  // namespace farm
