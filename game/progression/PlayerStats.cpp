#include "game/progression/PlayerStats.hpp"

#include <string>

#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/progression/Notification.hpp"

namespace farm {

void PlayerStats::OnCreate() {
  ps = this;
}

void PlayerStats::OnDestroyed() {
  if (ps == this) ps = nullptr;
}

void PlayerStats::OnFirstFrame() {
  events_.Add(EventsManager::onConfirmBuy, this, &PlayerStats::BuyBuildable);
  events_.Add(EventsManager::onCancelBuild, this, &PlayerStats::RevertPrice);
  events_.Add(EventsManager::onBuilded, this, &PlayerStats::BuildReward);
  events_.Add(EventsManager::onCollected, this, &PlayerStats::CollectReward);
  LevelCheck();
}

void PlayerStats::AddExp(std::int32_t exp) {
  Exp += exp;
  LevelCheck();
  EventsManager::OnExpUp(Exp);
}

bool PlayerStats::SubtractExp(std::int32_t exp) {
  if (Exp - exp < 0) return false;
  Exp -= exp;
  EventsManager::OnExpUp(Exp);
  return true;
}

std::int32_t PlayerStats::ToNextLevel() const {
  return Level * 100;
}

void PlayerStats::AddMoney(std::int32_t money) {
  Money += money;
  EventsManager::OnMoneyChange(Money);
}

bool PlayerStats::SubtractMoney(std::int32_t money) {
  if (Money - money < 0) return false;
  Money -= money;
  EventsManager::OnMoneyChange(Money);
  return true;
}

void PlayerStats::AddCrystals(std::int32_t crystals) {
  Crystals += crystals;
  EventsManager::OnCrystalChange(Crystals);
}

bool PlayerStats::SubtractCrystals(std::int32_t crystals) {
  if (Crystals - crystals < 0) return false;
  Crystals -= crystals;
  EventsManager::OnCrystalChange(Crystals);
  return true;
}

// One level at most per check; experience above the threshold is not carried over.
void PlayerStats::LevelCheck() {
  if (Exp < ToNextLevel()) return;
  Level += 1;
  Money += 300 * Level;
  Crystals += Level;
  Exp = 0;
  EventsManager::OnMoneyChange(Money);
  EventsManager::OnCrystalChange(Crystals);
  EventsManager::OnLevelUp(Level);
  EventsManager::OnExpUp(0);
  Notification::AddNotification("Новый " + std::to_string(Level) + " уровень!",
                                engine::Color::Green());
}

void PlayerStats::BuyBuildable(bool /*toInv*/, Buildable* buildable, std::int32_t price,
                               bool crystals, bool toItem) {
  const bool paid = crystals ? SubtractCrystals(price) : SubtractMoney(price);
  if (!paid) {
    EventsManager::OnUnsuccesBuy(buildable);
  } else if (toItem) {
    // The icon is the picture the buy window shows; that window is not part of the game yet,
    // so the inventory gets none for now.
    EventsManager::OnToInventory(buildable, nullptr);
  } else {
    EventsManager::OnSuccesBuy(buildable);
  }
}

void PlayerStats::RevertPrice(std::int32_t price, bool crystals) {
  if (crystals) {
    AddCrystals(price);
  } else {
    AddMoney(price);
  }
}

void PlayerStats::PayProfit(const Buildable& b) {
  if (b.CrystallProfit()) {
    AddCrystals(b.Profit());
  } else {
    AddMoney(b.Profit());
  }
}

void PlayerStats::GrantRecordExp(const Buildable& b) {
  if (b.buildableObject != nullptr && b.buildableObject->Exp != 0) AddExp(b.buildableObject->Exp);
}

// A crop pays nothing when it is planted, only its experience.
void PlayerStats::BuildReward(Buildable* b) {
  if (b == nullptr) return;
  if (b->Profit() != 0 && b->type() != Buildable::Type::Plant) PayProfit(*b);
  GrantRecordExp(*b);
}

void PlayerStats::CollectReward(Buildable* b) {
  if (b == nullptr) return;
  if (b->Profit() != 0) PayProfit(*b);
  GrantRecordExp(*b);
}

void PlayerStats::Load(std::int32_t money, std::int32_t crystals, std::int32_t exp,
                       std::int32_t lvl) {
  Money = money;
  Crystals = crystals;
  Exp = exp;
  Level = lvl;
  EventsManager::OnMoneyChange(Money);
  EventsManager::OnCrystalChange(Crystals);
  EventsManager::OnLevelUp(Level);
  EventsManager::OnExpUp(Exp);
  checkSaleObjects.Raise();
}

}  // namespace farm
