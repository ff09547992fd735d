// How often one client address may ask for a new token: each address has a minute's allowance
// that refills steadily, so a player's rare request always passes and a
// script minting tokens is held to the rate.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace storage {

class NewUserLimit {
 public:
  using Clock = std::chrono::steady_clock;

  struct Settings {
    // New tokens per address per minute; 0 lifts the limit.
    std::size_t per_minute = 60;
  };

  explicit NewUserLimit(Settings settings) : settings_(settings) {}

  // True when `address` may have a new token now (and counts it).
  bool Allow(const std::string& address, Clock::time_point now);

 private:
  // Forgets addresses whose bucket has filled up again: they are as good as new.
  void Prune(Clock::time_point now);

  Settings settings_;
  std::mutex mutex_;
  // Per address, the time at which its allowance is whole again: each new token moves it a
  // minute's share later, and a token is refused when that would be more than a minute ahead.
  std::unordered_map<std::string, Clock::time_point> full_at_;
  Clock::time_point pruned_{};
};

}  // namespace storage
