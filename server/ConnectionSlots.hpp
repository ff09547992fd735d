// Who may open one more connection: the service's slots are shared among client addresses so
// that no one address can take them all. Each address may hold a bounded number, and the last
// tenth of the slots go only to addresses that hold none yet, so a player can still connect
// while a few addresses sit on everything else.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace storage {

class ConnectionSlots {
 public:
  // `total`: connections open at once. `per_address`: connections one address may hold (0:
  // no bound of its own). Addresses in `unbounded` (a reverse proxy, whose connections carry
  // many clients) are held to the total alone.
  ConnectionSlots(std::size_t total, std::size_t per_address,
                  const std::vector<std::string>& unbounded = {});

  // True when `address` may open one more connection now (and counts it). May throw
  // std::bad_alloc, having counted nothing.
  bool Take(const std::string& address);
  // The connection of `address` has closed. Never allocates, never throws.
  void Give(const std::string& address) noexcept;

  std::size_t Open();

 private:
  const std::size_t total_;
  const std::size_t per_address_;
  // Slots at the end that only an address with no connection may take.
  const std::size_t reserved_;
  const std::unordered_set<std::string> unbounded_;
  std::mutex mutex_;
  std::size_t open_ = 0;
  std::unordered_map<std::string, std::size_t> held_;
};

}  // namespace storage
