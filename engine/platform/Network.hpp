// Whether the network can be used: the storage client waits for it before its first request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Network {
 public:
  // The override when one is set; otherwise true when the service host is on this machine
  // (a loopback name or address, as for the embedded storage service) or when a network
  // interface other than loopback is up and has an address.
  static bool Reachable();

  // Tests and headless runs fix the answer; nullopt goes back to the real check.
  static void SetOverride(std::optional<bool> reachable);
  // The host requests will go to (a name or an address, IPv6 with or without brackets).
  static void SetServiceHost(std::string host);

  static bool IsLoopbackHost(std::string_view host);
  static bool HasNonLoopbackInterface();
};

}  // namespace engine
