// How often one client address may ask for a new token: no address gets more than the allowance
// within any minute, so a player's rare request always passes and a script minting tokens is
// held to the rate however it spaces its requests.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace storage {

class NewUserLimit {
 public:
  using Clock = std::chrono::steady_clock;

  struct Settings {
    // New tokens per address within any 60 seconds; 0 lifts the limit.
    std::size_t per_minute = 60;
  };

  explicit NewUserLimit(Settings settings) : settings_(settings) {}

  // True when `address` may have a new token now (and counts it).
  bool Allow(const std::string& address, Clock::time_point now);

 private:
  // Forgets addresses with no token in the last minute: they are as good as new.
  void Prune(Clock::time_point now);

  Settings settings_;
  std::mutex mutex_;
  // Per address, when each of its tokens of the last minute was given, oldest first. A
  // bucket that refills steadily would let twice the allowance through in a minute (a full
  // bucket, then its refill); this window never does.
  std::unordered_map<std::string, std::deque<Clock::time_point>> given_;
  Clock::time_point pruned_{};
};

}  // namespace storage
