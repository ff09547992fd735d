// The game's sounds: what each moment of play sounds like (a tap on a button, a window opening
// and closing, a purchase, a placement confirmed or cancelled, a harvest, a collect, a refusal,
// a level-up) and the farm's music loop. Whether effects and music play is the player's choice,
// kept in the preferences ("SoundOn", "MusicOn") so it survives restarts. It only listens: it
// changes nothing the game decides.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/progression/LevelUpWatch.hpp"

namespace engine {
class SoundPlayer;
class Sprite;
}  // namespace engine

namespace farm {

class Buildable;
class Window;

class GameSounds : public engine::ComponentOf<GameSounds> {
 public:
  static constexpr const char* kTypeName = "GameSounds";
  static constexpr const char* kSoundKey = "SoundOn";
  static constexpr const char* kMusicKey = "MusicOn";

  // The sound names of the resources.
  static constexpr const char* kTap = "tap";
  static constexpr const char* kWindowOpen = "window_open";
  static constexpr const char* kWindowClose = "window_close";
  static constexpr const char* kBuy = "buy";
  static constexpr const char* kPlace = "place";
  static constexpr const char* kCancel = "cancel";
  static constexpr const char* kHarvest = "harvest";
  static constexpr const char* kCollect = "collect";
  static constexpr const char* kRefused = "refused";
  static constexpr const char* kLevelUp = "level_up";

  // The loop that plays while the farm is shown.
  std::string music = "farm_music";

  bool soundOn() const;
  bool musicOn() const;
  // The player's choices, kept in the preferences.
  void SetSoundOn(bool on);
  void SetMusicOn(bool on);

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("music", music);
  }

 private:
  engine::SoundPlayer* Player() const;
  void Play(const char* name) const;
  // While the loading screen is up (a saved game is rebuilt, its numbers announced), the
  // game's events are not the player's doing and make no sound.
  void PlayInGame(const char* name) const;
  void OnOpenWindow(Window* window);
  void OnCloseWindow(Window* window);
  void OnBought(Buildable* buildable);
  void OnToInventory(Buildable* buildable, const engine::Sprite* icon);
  void OnConfirmBuild();
  void OnCancelBuild(std::int32_t price, bool crystal);
  void OnCollected(Buildable* buildable);
  void OnRefusedBuy(Buildable* buildable);
  void OnGameLoaded();
  void OnMoney(std::int32_t money);
  void OnCrystals(std::int32_t crystals);
  void OnLevelUp(std::int32_t level);

  LevelUpWatch level_ups_;
  EventSubscriptions events_;
};

}  // namespace farm
