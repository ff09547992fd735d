// PlayerStats: the player's experience, level, money and crystals — the only place they change.
// It charges purchases, refunds cancelled placements, grants build and collect rewards, raises
// the level and announces every change on the event bus.
#pragma once

#include <cstdint>
#include <pugixml.hpp>

#include "engine/scene/Component.hpp"
#include "game/core/Event.hpp"
#include "game/core/EventHandler.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace farm {

class Buildable;

class PlayerStats : public engine::ComponentOf<PlayerStats> {
 public:
  static constexpr const char* kTypeName = "PlayerStats";

  using CheckSaleObjects = EventHandler<struct CheckSaleObjectsTag>;

  static inline PlayerStats* ps = nullptr;
  // Raised at the end of Load.
  static inline constinit Event<CheckSaleObjects> checkSaleObjects{};

  // Experience within the current level; 0 after every level-up.
  std::int32_t Exp = 0;
  std::int32_t Level = 0;
  std::int32_t Money = 0;
  std::int32_t Crystals = 0;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  // The adds stop at the largest 32-bit value instead of wrapping around.
  void AddExp(std::int32_t exp);
  bool SubtractExp(std::int32_t exp);
  // Experience needed to leave the current level.
  std::int32_t ToNextLevel() const;
  void AddMoney(std::int32_t money);
  bool SubtractMoney(std::int32_t money);
  void AddCrystals(std::int32_t crystals);
  bool SubtractCrystals(std::int32_t crystals);

  // onConfirmBuy: charges the price and announces the outcome.
  void BuyBuildable(bool toInv, Buildable* buildable, std::int32_t price, bool crystals,
                    bool toItem);
  // onCancelBuild: gives the price back.
  void RevertPrice(std::int32_t price, bool crystals);
  // Takes the numbers of a saved game; no level check runs.
  void Load(std::int32_t money, std::int32_t crystals, std::int32_t exp, std::int32_t lvl);
  // Appends the "PlayerStats" save element to `parent` and returns it.
  pugi::xml_node GetElement(pugi::xml_node parent) const;
  // While a saved game is rebuilt its objects are confirmed again; their numbers are already
  // in the saved stats, so no build reward is paid for them.
  void SuspendBuildRewards(bool suspended) { build_rewards_suspended_ = suspended; }

  template <class V>
  void Fields(V& v) {
    v("Exp", Exp);
    v("Level", Level);
    v("Money", Money);
    v("Crystals", Crystals);
  }

 private:
  void LevelCheck();
  void BuildReward(Buildable* b);
  void CollectReward(Buildable* b);
  void PayProfit(const Buildable& b);
  void GrantRecordExp(const Buildable& b);

  EventSubscriptions events_;
  bool build_rewards_suspended_ = false;
};

}  // namespace farm
