// The bottom panel of buttons: opens and closes with its own two buttons, which swap places,
// and folds away when the shop opens. It folds away too while any other window stands over the
// farm, so that no button that opens a window is live over another one, and comes back once
// the last of them has closed.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/OpenWindows.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class DownButtonsPanel : public engine::ComponentOf<DownButtonsPanel, Window> {
 public:
  static constexpr const char* kTypeName = "DownButtonsPanel";

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> OpenB;
  engine::Ref<engine::Button> CloseB;
  // The panel starts unfolded.
  bool openAtStart = false;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  // As the base, and the buttons swap on every call, even when the base did nothing.
  void Open() override;
  void Close() override;
  bool OverTheFarm() const override { return false; }

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("OpenB", OpenB);
    v("CloseB", CloseB);
    v("openAtStart", openAtStart);
  }

 private:
  void ShowButtons(bool open_visible);
  void OnOpenShop();
  void HideOverWindows();
  void OnOpenWindow(Window* window);
  void OnCloseWindow(Window* window);
  bool FoldsFor(const Window* window) const;

  // The windows over the farm open now.
  OpenWindows over_;
  // The panel was open when the first of them came, so it opens again after the last.
  bool reopen_ = false;
  EventSubscriptions events_;
};

}  // namespace farm
