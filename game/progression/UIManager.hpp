// UIManager: the head-up display. It shows the player's level, experience, money and crystals
// as the event bus announces them, keeps the experience bar in step with the level, covers the
// game with the loading screen until the game has loaded, and shows the storage client's
// not-connected and error overlays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace farm {

class UIManager : public engine::ComponentOf<UIManager> {
 public:
  static constexpr const char* kTypeName = "UIManager";

  // The component of the scene, registered in its creation hook.
  static engine::Ref<UIManager> ui;

  engine::Ref<engine::Text> LevelT;
  // Experience as a fraction of the level's threshold ("40/300").
  engine::Ref<engine::Text> ExpT;
  // Experience alone.
  engine::Ref<engine::Text> AllExpT;
  engine::Ref<engine::Text> MoneyT;
  engine::Ref<engine::Text> CrystalsT;
  // The experience bar: value the experience, maximum the level's threshold.
  engine::Ref<engine::Slider> ExpS;
  engine::Ref<engine::FadeGroup> LoadScreen;
  // The not-connected overlay.
  engine::Ref<engine::SceneObject> NCW;
  // The error overlay, and the text under its title.
  engine::Ref<engine::SceneObject> ErrorG;
  engine::Ref<engine::Text> ErrorT;
  // What that text says while a save made during play is being tried again (the game goes on
  // trying by itself; restarting meanwhile would lose what the save holds). Empty: the overlay
  // keeps the text it has.
  std::string SaveErrorText;
  // The overlay that says another game on this device holds the farm, and its title.
  engine::Ref<engine::SceneObject> OtherGameW;
  engine::Ref<engine::Text> OtherGameT;

  template <class V>
  void Fields(V& v) {
    v("LevelT", LevelT);
    v("ExpT", ExpT);
    v("AllExpT", AllExpT);
    v("MoneyT", MoneyT);
    v("CrystalsT", CrystalsT);
    v("ExpS", ExpS);
    v("LoadScreen", LoadScreen);
    v("NCW", NCW);
    v("ErrorG", ErrorG);
    v("ErrorT", ErrorT);
    v("SaveErrorText", SaveErrorText);
    v("OtherGameW", OtherGameW);
    v("OtherGameT", OtherGameT);
  }

  // Subscribes here, before any first-frame hook, so the first stats events reach the display.
  void OnCreate() override;
  // Puts the loading screen up at full opacity.
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void UpdateLevel(std::int32_t lvl);
  void UpdateExp(std::int32_t exp);
  void UpdateMoney(std::int32_t money);
  void UpdateCrystals(std::int32_t crystals);
  void NotConnectedWarn(bool show);
  void Error(bool show);
  // The error overlay for a save that failed during play, with SaveErrorText.
  void SaveError(bool show);
  // Shows or hides the other-game overlay; `text` says where the other game is.
  void OtherGameWarn(bool show, const std::string& text);
  // On the game-loaded event: fades the loading screen out, then lets input through.
  void HideLoadScreen();

 private:
  engine::Routine FadeLoadScreen();

  void ShowError(bool show, bool save);

  EventSubscriptions events_;
  bool fading_ = false;
  // The error text the scene gives, shown for every failure but a save's.
  std::optional<std::string> error_text_;
};

}  // namespace farm
