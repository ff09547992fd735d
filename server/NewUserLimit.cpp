// How often one client address may ask for a new token.
#include "server/NewUserLimit.hpp"

#include <algorithm>

namespace storage {

namespace {

constexpr std::chrono::seconds kMinute{60};

}  // namespace

bool NewUserLimit::Allow(const std::string& address, Clock::time_point now) {
  if (settings_.per_minute == 0) return true;
  const Clock::duration share = std::chrono::duration_cast<Clock::duration>(kMinute) /
                                static_cast<Clock::duration::rep>(settings_.per_minute);
  std::lock_guard lock(mutex_);
  if (now - pruned_ >= kMinute) Prune(now);
  Clock::time_point& full_at = full_at_.try_emplace(address, now).first->second;
  const Clock::time_point from = std::max(full_at, now);
  if (from + share - now > kMinute) return false;
  full_at = from + share;
  return true;
}

void NewUserLimit::Prune(Clock::time_point now) {
  pruned_ = now;
  for (auto it = full_at_.begin(); it != full_at_.end();) {
    // An address whose allowance is whole again is as good as new.
    it = it->second <= now ? full_at_.erase(it) : std::next(it);
  }
}

}  // namespace storage
