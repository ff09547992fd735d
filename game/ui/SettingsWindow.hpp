// The settings window, opened by the gear in the HUD: effects on or off, music on or off (both
// kept in the preferences by the game's sounds, so they survive restarts and reloads of the
// page) and a button that puts the camera back to the whole plot. Like every window over the
// farm it stands alone: the gear hides while another window is open.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/GameSounds.hpp"
#include "game/ui/OpenWindows.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class SettingsWindow : public engine::ComponentOf<SettingsWindow, Window> {
 public:
  static constexpr const char* kTypeName = "SettingsWindow";
  static constexpr const char* kOn = "Вкл";
  static constexpr const char* kOff = "Выкл";

  engine::Ref<engine::Animator> anim;
  // The gear.
  engine::Ref<engine::Button> OpenB;
  engine::Ref<engine::Button> CloseB;
  engine::Ref<engine::Button> SoundB;
  engine::Ref<engine::Text> SoundT;
  engine::Ref<engine::Button> MusicB;
  engine::Ref<engine::Text> MusicT;
  engine::Ref<engine::Button> ZoomResetB;
  engine::Ref<GameSounds> sounds;
  engine::Color onColor{0.3f, 0.62f, 0.25f, 1};
  engine::Color offColor{0.55f, 0.5f, 0.46f, 1};

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  void ToggleSound();
  void ToggleMusic();
  // The camera controller's reset: the whole plot in view again.
  void ResetZoom();

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("OpenB", OpenB);
    v("CloseB", CloseB);
    v("SoundB", SoundB);
    v("SoundT", SoundT);
    v("MusicB", MusicB);
    v("MusicT", MusicT);
    v("ZoomResetB", ZoomResetB);
    v("sounds", sounds);
    v("onColor", onColor);
    v("offColor", offColor);
  }

 private:
  void ShowChoices();
  void ShowChoice(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& text,
                  bool on) const;
  void OnOpenWindow(Window* window);
  void OnCloseWindow(Window* window);

  // Other windows over the farm open now.
  OpenWindows others_;
  EventSubscriptions events_;
};

}  // namespace farm
