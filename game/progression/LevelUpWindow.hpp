// The window a level-up shows: the new level, the money and crystals it paid, and the shop
// entries it unlocked (their pictures and names), closed with one tap anywhere. It opens beside
// the HUD's level-up notice, never instead of it, and changes nothing of the level-up itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/progression/LevelUpWatch.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class BuildableObject;

class LevelUpWindow : public engine::ComponentOf<LevelUpWindow, Window> {
 public:
  static constexpr const char* kTypeName = "LevelUpWindow";

  engine::Ref<engine::Animator> anim;
  // Covers the screen while the window is up: a tap anywhere closes it.
  engine::Ref<engine::Button> CloseB;
  engine::Ref<engine::Text> LevelT;
  engine::Ref<engine::Text> MoneyT;
  engine::Ref<engine::Text> CrystalsT;
  // The caption over the unlocked entries, shown when there are some.
  engine::Ref<engine::SceneObject> UnlockedCaption;
  // The row the entries are put in, and the entry made for each: a "Picture" image and a "Name"
  // text below its root.
  engine::Ref<engine::SceneObject> Unlocked;
  engine::Ref<engine::SceneObject> entryTemplate;
  std::int32_t maxEntries = 4;
  // Reference pixels between the centres of two entries.
  float entrySpacing = 136;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  // Fills the window for a level-up and opens it.
  void Show(const LevelUpWatch::Reached& reached);
  const LevelUpWatch::Reached& shown() const { return shown_; }
  // The names of the entries shown as unlocked.
  const std::vector<std::string>& unlockedNames() const { return unlocked_names_; }

  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("CloseB", CloseB);
    v("LevelT", LevelT);
    v("MoneyT", MoneyT);
    v("CrystalsT", CrystalsT);
    v("UnlockedCaption", UnlockedCaption);
    v("Unlocked", Unlocked);
    v("entryTemplate", entryTemplate);
    v("maxEntries", maxEntries);
    v("entrySpacing", entrySpacing);
  }

 private:
  // The shop entries that open at `level`, in the catalogue's order.
  std::vector<const BuildableObject*> UnlockedAt(std::int32_t level) const;
  void ShowEntries(const std::vector<const BuildableObject*>& entries);
  void OnGameLoaded();
  void OnMoney(std::int32_t money);
  void OnCrystals(std::int32_t crystals);
  void OnLevelUp(std::int32_t level);

  LevelUpWatch level_ups_;
  LevelUpWatch::Reached shown_;
  std::vector<std::string> unlocked_names_;
  std::vector<engine::Ref<engine::SceneObject>> entries_;
  EventSubscriptions events_;
};

}  // namespace farm
