// How often one client address may ask for a new token.
#include "server/NewUserLimit.hpp"

namespace storage {

namespace {

constexpr std::chrono::seconds kMinute{60};

// A token given at `at` still counts at `now`.
bool Counts(NewUserLimit::Clock::time_point at, NewUserLimit::Clock::time_point now) {
  return now - at < kMinute;
}

}  // namespace

bool NewUserLimit::Allow(const std::string& address, Clock::time_point now) {
  if (settings_.per_minute == 0) return true;
  std::lock_guard lock(mutex_);
  if (now - pruned_ >= kMinute) Prune(now);
  std::deque<Clock::time_point>& given = given_[address];
  while (!given.empty() && !Counts(given.front(), now)) given.pop_front();
  if (given.size() >= settings_.per_minute) return false;
  given.push_back(now);
  return true;
}

void NewUserLimit::Prune(Clock::time_point now) {
  pruned_ = now;
  for (auto it = given_.begin(); it != given_.end();) {
    it = it->second.empty() || !Counts(it->second.back(), now) ? given_.erase(it) : std::next(it);
  }
}

}  // namespace storage
