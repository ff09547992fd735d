// Tells a level-up the player earned from the level a saved game or the scene sets, and what it
// paid. Its owner feeds it the stats events: the level check announces the new money, then the
// new crystals, then the level, so a level-up's reward is the last change of each before it.
// Nothing counts before the game has loaded (the rebuild announces the saved numbers).
#pragma once

#include <cstdint>
#include <optional>

#include "game/progression/PlayerStats.hpp"

namespace farm {

class LevelUpWatch {
 public:
  struct Reached {
    std::int32_t level = 0;
    std::int32_t money = 0;  // what the level-up paid
    std::int32_t crystals = 0;
  };

  // On the game-loaded event: the numbers from here on are the player's.
  void Loaded() {
    loaded_ = true;
    if (const PlayerStats* stats = PlayerStats::ps) {
      level_ = stats->Level;
      money_ = stats->Money;
      crystals_ = stats->Crystals;
    }
  }
  bool loaded() const { return loaded_; }

  void Money(std::int32_t total) {
    money_paid_ = std::int64_t{total} - money_;
    money_ = total;
  }
  void Crystals(std::int32_t total) {
    crystals_paid_ = std::int64_t{total} - crystals_;
    crystals_ = total;
  }
  // On onLevelUp: a level above the last one, once the game has loaded, is a level-up.
  std::optional<Reached> Level(std::int32_t level) {
    const bool up = loaded_ && level > level_;
    level_ = level;
    if (!up) return std::nullopt;
    return Reached{level, Paid(money_paid_), Paid(crystals_paid_)};
  }

 private:
  static std::int32_t Paid(std::int64_t change) {
    return change > 0 && change <= INT32_MAX ? static_cast<std::int32_t>(change) : 0;
  }

  bool loaded_ = false;
  std::int32_t level_ = 0;
  std::int32_t money_ = 0;
  std::int32_t crystals_ = 0;
  std::int64_t money_paid_ = 0;
  std::int64_t crystals_paid_ = 0;
};

}  // namespace farm
