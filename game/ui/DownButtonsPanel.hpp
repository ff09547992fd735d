// The bottom panel of buttons: opens and closes with its own two buttons, which swap places,
// and folds away when the shop opens.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class DownButtonsPanel : public engine::ComponentOf<DownButtonsPanel, Window> {
 public:
  static constexpr const char* kTypeName = "DownButtonsPanel";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> OpenB;
  engine::Ref<engine::Button> CloseB;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  // As the base, and the buttons swap on every call, even when the base did nothing.
  void Open() override;
  void Close() override;

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("OpenB", OpenB);
    v("CloseB", CloseB);
  }

 private:
  void ShowButtons(bool open_visible);
  void OnOpenShop();

  EventSubscriptions events_;
};

}  // namespace farm
