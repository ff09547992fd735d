// How often one client address may ask for a new token.
#include "server/NewUserLimit.hpp"

#include <algorithm>

namespace storage {

namespace {

constexpr std::chrono::seconds kMinute{60};

}  // namespace

bool NewUserLimit::Allow(const std::string& address, Clock::time_point now) {
  if (settings_.per_minute == 0) return true;
  const double capacity = static_cast<double>(settings_.per_minute);
  std::lock_guard lock(mutex_);
  if (now - pruned_ >= kMinute) Prune(now);
  const auto [found, fresh] = buckets_.try_emplace(address, Bucket{capacity, now});
  Bucket& bucket = found->second;
  if (!fresh) {
    const double minutes = std::chrono::duration<double>(now - bucket.updated) / kMinute;
    bucket.tokens = std::min(capacity, bucket.tokens + std::max(0.0, minutes) * capacity);
    bucket.updated = std::max(bucket.updated, now);
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

void NewUserLimit::Prune(Clock::time_point now) {
  pruned_ = now;
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    // A minute without requests fills any bucket to the top.
    it = now - it->second.updated >= kMinute ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace storage
