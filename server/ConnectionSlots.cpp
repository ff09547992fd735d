// Who may open one more connection.
#include "server/ConnectionSlots.hpp"

namespace storage {

// The division rounds down: 100 slots reserve 10, while fewer than ten reserve none.
ConnectionSlots::ConnectionSlots(std::size_t total, std::size_t per_address,
                                 const std::vector<std::string>& unbounded)
    : total_(total),
      per_address_(per_address),
      reserved_(total / 10),
      unbounded_(unbounded.begin(), unbounded.end()) {}

bool ConnectionSlots::Take(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (open_ >= total_) return false;
  if (unbounded_.count(address)) {
    ++open_;
    return true;
  }
  const auto found = held_.find(address);
  const std::size_t held = found == held_.end() ? 0 : found->second;
  if (per_address_ != 0 && held >= per_address_) return false;
  // With 100 slots and 10 reserved, an address that already holds one is refused once 90 are open.
  if (held > 0 && open_ >= total_ - reserved_) return false;
  // The map insertion may throw, so it comes before the total is raised.
  if (found == held_.end()) {
    held_.emplace(address, 1);
  } else {
    ++found->second;
  }
  ++open_;
  return true;
}

void ConnectionSlots::Give(const std::string& address) noexcept {
  std::lock_guard lock(mutex_);
  --open_;
  const auto found = held_.find(address);
  // Unbounded addresses have no entry here, so only the total drops for them.
  if (found == held_.end()) return;
  // Without the erase, an address with nothing open would stay in the map.
  if (--found->second == 0) held_.erase(found);
}

std::size_t ConnectionSlots::Open() {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace storage
