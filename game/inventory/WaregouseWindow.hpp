// The window through which the player reaches stored things. Its two buttons open and close
// it, and it closes by itself as soon as an inventory item is used (the item's placement
// starts on the plot behind it).
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class Item;

class WaregouseWindow : public engine::ComponentOf<WaregouseWindow, Window> {
 public:
  static constexpr const char* kTypeName = "WaregouseWindow";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> CloseB;
  engine::Ref<engine::Button> OpenB;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  void OnFirstFrame() override;
  void OnDestroyed() override { events_.Clear(); }

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("CloseB", CloseB);
    v("OpenB", OpenB);
  }

 private:
  void CloseOnUse(engine::Component* sender, Item* item);
  void OpenWindow() { Open(); }
  void CloseWindow() { Close(); }

  EventSubscriptions events_;
};

}  // namespace farm
