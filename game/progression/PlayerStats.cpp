/*
 * Keeps the player's numbers and follows each change with an event carrying the new total.
 * Purchases, cancelled placements, finished buildings and collections arrive through the
 * subscriptions made in OnFirstFrame and end in the add and subtract methods. A subtraction that
 * would go below zero changes nothing, raises nothing and returns false. Added experience passes
 * through LevelCheck, which writes its reward straight into the fields and then announces it.
 */
#include "game/progression/PlayerStats.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/persistence/SaveValues.hpp"
#include "game/progression/Notification.hpp"
#include "game/shop/BuyWindow.hpp"

namespace farm {

namespace {

// The numbers are reckoned wide and then stop at the ends of their 32-bit range: a sum that
// does not fit would otherwise wrap around (a huge purse turning negative).
std::int32_t Saturated(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

std::int32_t Plus(std::int32_t a, std::int64_t b) {
  return Saturated(static_cast<std::int64_t>(a) + b);
}

// Takes `amount` from `number` unless that would leave it below 0.
bool Take(std::int32_t& number, std::int32_t amount) {
  // The 64-bit difference cannot overflow. A negative amount makes the rest larger than the
  // number, which is why it is still clamped below.
  const std::int64_t rest = static_cast<std::int64_t>(number) - amount;
  if (rest < 0) return false;
  number = Saturated(rest);
  return true;
}

}  // namespace

void PlayerStats::OnCreate() {
  ps = this;
}

void PlayerStats::OnDestroyed() {
  // Another instance may have put itself in ps since, and its pointer must survive this one's end.
  if (ps == this) ps = nullptr;
}

void PlayerStats::OnFirstFrame() {
  events_.Add(EventsManager::onConfirmBuy, this, &PlayerStats::BuyBuildable);
  events_.Add(EventsManager::onCancelBuild, this, &PlayerStats::RevertPrice);
  events_.Add(EventsManager::onBuilded, this, &PlayerStats::BuildReward);
  events_.Add(EventsManager::onCollected, this, &PlayerStats::CollectReward);
  // The starting numbers may already meet the threshold: at Level 0 it is 0, so a player with no
  // experience goes to level 1 here and gets 300 money and 1 crystal. The level-up events go out
  // at this point too.
  LevelCheck();
}

void PlayerStats::AddExp(std::int32_t exp) {
  Exp = Plus(Exp, exp);
  // Checked before the event, so that listeners get the experience left after a possible level-up,
  // which is 0, and not the sum that caused it.
  LevelCheck();
  EventsManager::OnExpUp(Exp);
}

bool PlayerStats::SubtractExp(std::int32_t exp) {
  if (!Take(Exp, exp)) return false;
  EventsManager::OnExpUp(Exp);
  return true;
}

std::int32_t PlayerStats::ToNextLevel() const {
  return Saturated(static_cast<std::int64_t>(Level) * 100);
}

void PlayerStats::AddMoney(std::int32_t money) {
  Money = Plus(Money, money);
  EventsManager::OnMoneyChange(Money);
}

bool PlayerStats::SubtractMoney(std::int32_t money) {
  if (!Take(Money, money)) return false;
  EventsManager::OnMoneyChange(Money);
  return true;
}

void PlayerStats::AddCrystals(std::int32_t crystals) {
  Crystals = Plus(Crystals, crystals);
  EventsManager::OnCrystalChange(Crystals);
}

bool PlayerStats::SubtractCrystals(std::int32_t crystals) {
  if (!Take(Crystals, crystals)) return false;
  EventsManager::OnCrystalChange(Crystals);
  return true;
}

// One level at most per check; experience above the threshold is not carried over.
void PlayerStats::LevelCheck() {
  if (Exp < ToNextLevel()) return;
  Level = Plus(Level, 1);
  // Level is already the new one here: reaching level 3 pays 900 money and 3 crystals.
  Money = Plus(Money, std::int64_t{300} * Level);
  Crystals = Plus(Crystals, Level);
  Exp = 0;
  // The order matters to LevelUpWatch: it takes the last money and crystal changes before the
  // level event as the reward. Raising OnLevelUp earlier, or a second money event in between,
  // would make it report wrong amounts.
  EventsManager::OnMoneyChange(Money);
  EventsManager::OnCrystalChange(Crystals);
  EventsManager::OnLevelUp(Level);
  EventsManager::OnExpUp(0);
  Notification::AddNotification("Новый " + std::to_string(Level) + " уровень!",
                                engine::Color::Green());
}

void PlayerStats::BuyBuildable(bool /*toInv*/, Buildable* buildable, std::int32_t price,
                               bool crystals, bool toItem) {
  // A refused charge has taken nothing, so there is no price to give back before the failure is
  // announced.
  const bool paid = crystals ? SubtractCrystals(price) : SubtractMoney(price);
  if (!paid) {
    EventsManager::OnUnsuccesBuy(buildable);
  } else if (toItem) {
    // The item's icon is the picture the buy window shows.
    const BuyWindow* window = BuyWindow::bw.get();
    const engine::Image* icon = window != nullptr ? window->Icon.get() : nullptr;
    // Without a buy window or its icon the item still goes to the inventory, with a null picture.
    EventsManager::OnToInventory(buildable, icon != nullptr ? icon->sprite() : nullptr);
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
  if (b == nullptr || build_rewards_suspended_) return;
  if (b->Profit() != 0 && b->type() != Buildable::Type::Plant) PayProfit(*b);
  GrantRecordExp(*b);
}

// Unlike BuildReward, this pays the profit of a crop too and takes no notice of the suspension.
void PlayerStats::CollectReward(Buildable* b) {
  if (b == nullptr) return;
  if (b->Profit() != 0) PayProfit(*b);
  GrantRecordExp(*b);
}

void PlayerStats::Load(std::int32_t money, std::int32_t crystals, std::int32_t exp,
                       std::int32_t lvl) {
  // All four fields are set before the first event, so a listener that reads ps never sees saved
  // numbers mixed with old ones. OnLevelUp here only announces the saved level; no reward is paid.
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

pugi::xml_node PlayerStats::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = parent.append_child("PlayerStats");
  element.append_attribute("Money").set_value(IntegerText(Money).c_str());
  element.append_attribute("Exp").set_value(IntegerText(Exp).c_str());
  element.append_attribute("Crystals").set_value(IntegerText(Crystals).c_str());
  element.append_attribute("Level").set_value(IntegerText(Level).c_str());
  return element;
}

}  // namespace farm
