// RewardFeedback: every payment a player earns flies. When a collect, a placement or a level-up
// pays money, crystals or experience, a small "+25" with the coin, crystal or star rises from
// the object (a level-up's from the middle of the screen) and flies to its HUD counter; an item
// that lands in the inventory flies as its picture to the inventory button. The counters tick
// up as each flight lands: until then the HUD shows the numbers less what is still on its way.
//
// It only watches the game: what a payment is worth comes from the object paid for (the same
// rules the player's stats pay by) and from the stats' own announcements, and nothing it does
// changes a number. Idle, it is switched off and costs a frame nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/progression/FeedbackQueue.hpp"
#include "game/progression/LevelUpWatch.hpp"

namespace farm {

class Buildable;
class Item;

class RewardFeedback : public engine::ComponentOf<RewardFeedback> {
 public:
  static constexpr const char* kTypeName = "RewardFeedback";

  // The flying element: an "Icon" image and an "Amount" text below its root.
  engine::Ref<engine::SceneObject> flightTemplate;
  // Where each kind lands.
  engine::Ref<engine::RectTransform> MoneyTarget;
  engine::Ref<engine::RectTransform> CrystalsTarget;
  engine::Ref<engine::RectTransform> ExpTarget;
  engine::Ref<engine::RectTransform> ItemTarget;
  // Where items land while the inventory button is folded away.
  engine::Ref<engine::RectTransform> ItemTargetFolded;
  engine::AssetRef<const engine::Sprite> MoneyIcon;
  engine::AssetRef<const engine::Sprite> CrystalsIcon;
  engine::AssetRef<const engine::Sprite> ExpIcon;
  // Timing (seconds) and how high a reward rises before it flies (reference pixels).
  float stagger = 0.12f;
  float rise = 0.35f;
  float flight = 0.6f;
  float riseHeight = 48;
  // Reference pixels between the rewards of one payment as they rise side by side.
  float burstSpacing = 64;
  // Plot units above an object's position where its rewards appear.
  float objectLift = 0.6f;
  // Played as money or crystals land.
  std::string landingSound = "coins";

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Sends a flight on its way (the game's payments come here through the events).
  void Send(RewardFlight flight);
  // Takes the timing fields as they are now (the scene's are taken at the first frame).
  void ApplyTiming();
  const FeedbackQueue& queue() const { return queue_; }
  // The last flights that landed, oldest first.
  const std::deque<RewardFlight>& landed() const { return landed_; }
  // The screen point a kind flies to now.
  engine::Vec2 TargetOf(RewardFlight::Kind kind) const;

  template <class V>
  void Fields(V& v) {
    v("flightTemplate", flightTemplate);
    v("MoneyTarget", MoneyTarget);
    v("CrystalsTarget", CrystalsTarget);
    v("ExpTarget", ExpTarget);
    v("ItemTarget", ItemTarget);
    v("ItemTargetFolded", ItemTargetFolded);
    v("MoneyIcon", MoneyIcon);
    v("CrystalsIcon", CrystalsIcon);
    v("ExpIcon", ExpIcon);
    v("stagger", stagger);
    v("rise", rise);
    v("flight", flight);
    v("riseHeight", riseHeight);
    v("burstSpacing", burstSpacing);
    v("objectLift", objectLift);
    v("landingSound", landingSound);
  }

  static constexpr std::size_t kLandedKept = 32;

 private:
  void OnCollected(Buildable* buildable);
  void OnBuilded(Buildable* buildable);
  void OnPrize(engine::Component* sender, Item* item);
  void OnToInventory(Buildable* buildable, const engine::Sprite* icon);
  void OnGameLoaded();
  void OnMoney(std::int32_t money);
  void OnCrystals(std::int32_t crystals);
  void OnExp(std::int32_t exp);
  void OnLevelUp(std::int32_t level);

  // The money or crystals and the experience `buildable` pays, from its screen point.
  void SendPay(const Buildable& buildable, bool money);
  engine::Vec2 ScreenPointOf(const Buildable& buildable) const;
  engine::Vec2 ScreenCentre() const;
  const engine::Sprite* IconOf(RewardFlight::Kind kind) const;
  float CanvasScale() const;
  void Land(const std::vector<RewardFlight>& flights);
  void ShowFlights();
  engine::SceneObject* TakeWidget();
  // The HUD's numbers less what is still on its way; `kinds` those to write again.
  void ShowCounters(bool money, bool crystals, bool exp) const;

  FeedbackQueue queue_;
  LevelUpWatch level_ups_;
  std::deque<RewardFlight> landed_;
  // The rewards sent from one point in one frame so far.
  std::int64_t burst_frame_ = -1;
  engine::Vec2 burst_from_{};
  int burst_ = 0;
  // A flight's widget with the parts it moves every frame, found once when it is taken.
  struct FlightWidget {
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> amount;
    engine::Ref<engine::FadeGroup> fade;
  };
  std::unordered_map<std::uint64_t, FlightWidget> widgets_;
  std::vector<engine::Ref<engine::SceneObject>> spare_;
  EventSubscriptions events_;
};

}  // namespace farm
