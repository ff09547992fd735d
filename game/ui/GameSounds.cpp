/*
 * Turns game events, button clicks and window changes into named sounds sent to the scene's
 * SoundPlayer. OnFirstFrame applies the saved switches, requests the music and hooks up the
 * handlers; OnDestroyed unhooks them. Purchases, placement and collecting go through PlayInGame,
 * which is silent until level_ups_ counts as loaded, while taps, refused clicks and windows go
 * straight to Play. Money and crystal changes make no sound here and only feed level_ups_, which
 * decides whether a level announcement deserves one.
 */
#include "game/ui/GameSounds.hpp"

#include "engine/audio/SoundPlayer.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/ui/Window.hpp"

namespace farm {

namespace {

// Panels that stand over the farm sound as they open and close; the ring over an object, the
// placement's buttons and the bottom row are parts of the plot's own controls.
bool SoundsAsWindow(const Window* window) {
  return window != nullptr && window->OverTheFarm();
}

}  // namespace

engine::SoundPlayer* GameSounds::Player() const {
  // Looked up on every call rather than stored. The result is null outside a scene or when the
  // scene has no such service, so callers test it before use.
  return InScene() ? scene().Service<engine::SoundPlayer>() : nullptr;
}

void GameSounds::Play(const char* name) const {
  if (engine::SoundPlayer* player = Player()) player->Play(name);
}

void GameSounds::PlayInGame(const char* name) const {
  if (level_ups_.loaded()) Play(name);
}

bool GameSounds::soundOn() const {
  const engine::SoundPlayer* player = Player();
  // With no player this reports off, whatever the preferences hold.
  return player != nullptr && player->soundOn();
}

bool GameSounds::musicOn() const {
  const engine::SoundPlayer* player = Player();
  return player != nullptr && player->musicOn();
}

void GameSounds::SetSoundOn(bool on) {
  if (engine::SoundPlayer* player = Player()) player->SetSoundOn(on);
  // Saved even when there is no player to switch, so the choice still reaches the next
  // OnFirstFrame.
  if (auto* preferences = scene().Service<engine::Preferences>()) {
    preferences->SetInt(kSoundKey, on ? 1 : 0);
  }
}

void GameSounds::SetMusicOn(bool on) {
  if (engine::SoundPlayer* player = Player()) player->SetMusicOn(on);
  if (auto* preferences = scene().Service<engine::Preferences>()) {
    preferences->SetInt(kMusicKey, on ? 1 : 0);
  }
}

void GameSounds::OnFirstFrame() {
  engine::SoundPlayer* player = Player();
  if (player != nullptr) {
    if (const auto* preferences = scene().Service<engine::Preferences>()) {
      // A key that was never saved reads as 1, so effects and music both start switched on. The
      // switches are set before PlayMusic, so the player already has the choice when the loop is
      // requested.
      player->SetSoundOn(preferences->GetInt(kSoundKey, 1) != 0);
      player->SetMusicOn(preferences->GetInt(kMusicKey, 1) != 0);
    }
    player->PlayMusic(music);
  }
  if (auto* clicks = scene().Service<engine::EventSystem>()) {
    // The event system holds these callbacks, not this component, so they capture a Ref and test
    // it instead of relying on a bare this.
    const engine::Ref<GameSounds> self(*this);
    clicks->onClick = [self](const engine::Button&) {
      if (const GameSounds* sounds = self.get()) sounds->Play(kTap);
    };
    // A greyed control says no.
    clicks->onRefused = [self](const engine::Button&) {
      if (const GameSounds* sounds = self.get()) sounds->Play(kRefused);
    };
  }
  events_.Add(EventsManager::OpenWindowHandler, this, &GameSounds::OnOpenWindow);
  events_.Add(EventsManager::CloseWindowHandler, this, &GameSounds::OnCloseWindow);
  events_.Add(EventsManager::onSuccesBuy, this, &GameSounds::OnBought);
  events_.Add(EventsManager::onBuildableToInventory, this, &GameSounds::OnToInventory);
  events_.Add(EventsManager::onConfirmBuild, this, &GameSounds::OnConfirmBuild);
  events_.Add(EventsManager::onCancelBuild, this, &GameSounds::OnCancelBuild);
  events_.Add(EventsManager::onCollected, this, &GameSounds::OnCollected);
  events_.Add(EventsManager::onUnsuccesBuy, this, &GameSounds::OnRefusedBuy);
  events_.Add(EventsManager::GameLoadedHandler, this, &GameSounds::OnGameLoaded);
  events_.Add(EventsManager::onMoneyChange, this, &GameSounds::OnMoney);
  events_.Add(EventsManager::onCrystalChange, this, &GameSounds::OnCrystals);
  events_.Add(EventsManager::onLevelUp, this, &GameSounds::OnLevelUp);
}

void GameSounds::OnDestroyed() {
  events_.Clear();
  // events_ covers only the EventsManager handlers. The two click callbacks were assigned directly
  // and have to be emptied separately.
  if (auto* clicks = scene().Service<engine::EventSystem>()) {
    clicks->onClick = nullptr;
    clicks->onRefused = nullptr;
  }
}

void GameSounds::OnOpenWindow(Window* window) {
  if (SoundsAsWindow(window)) Play(kWindowOpen);
}

void GameSounds::OnCloseWindow(Window* window) {
  if (SoundsAsWindow(window)) Play(kWindowClose);
}

void GameSounds::OnBought(Buildable*) {
  PlayInGame(kBuy);
}

void GameSounds::OnToInventory(Buildable*, const engine::Sprite*) {
  PlayInGame(kBuy);
}

void GameSounds::OnConfirmBuild() {
  PlayInGame(kPlace);
}

void GameSounds::OnCancelBuild(std::int32_t, bool) {
  PlayInGame(kCancel);
}

void GameSounds::OnCollected(Buildable* buildable) {
  if (buildable == nullptr) return;
  // A Plant gives the harvest sound, any other type the collect sound.
  PlayInGame(buildable->type() == Buildable::Type::Plant ? kHarvest : kCollect);
}

void GameSounds::OnRefusedBuy(Buildable*) {
  PlayInGame(kRefused);
}

void GameSounds::OnGameLoaded() {
  level_ups_.Loaded();
}

void GameSounds::OnMoney(std::int32_t money) {
  level_ups_.Money(money);
}

void GameSounds::OnCrystals(std::int32_t crystals) {
  level_ups_.Crystals(crystals);
}

void GameSounds::OnLevelUp(std::int32_t level) {
  // Level is told of every announcement, during loading too, and its answer alone decides, so this
  // calls Play and not PlayInGame.
  if (level_ups_.Level(level)) Play(kLevelUp);
}

}  // namespace farm
