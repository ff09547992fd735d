// Reachability from the interfaces of the machine (getifaddrs); in the browser build, from
// the browser's own word (navigator.onLine).
#include "engine/platform/Network.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>

namespace engine {

namespace {

// The setters and Reachable share this state, and the mutex guards both fields. An empty
// override_value means the real check decides.
struct NetworkState {
  std::mutex mutex;
  std::optional<bool> override_value;
  std::string service_host;
};

// Built on the first call, which the language makes safe when threads race to it.
NetworkState& State() {
  static NetworkState state;
  return state;
}

// Changes ASCII letters only, whatever the locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool Network::Reachable() {
  std::string host;
  {
    NetworkState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.override_value) return *state.override_value;
    // Copied so that the lock is released before the interfaces are queried.
    host = state.service_host;
  }
  // A service on this machine needs no network; with no host set, the interfaces decide.
  if (!host.empty() && IsLoopbackHost(host)) return true;
  return HasNonLoopbackInterface();
}

void Network::SetOverride(std::optional<bool> reachable) {
  NetworkState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.override_value = reachable;
}

void Network::SetServiceHost(std::string host) {
  NetworkState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.service_host = std::move(host);
}

bool Network::IsLoopbackHost(std::string_view host) {
  // "[::1]" becomes "::1". The size test keeps a lone "[" or "]" from reaching substr with a
  // length that wraps around.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::string name;
  for (const char c : host) name.push_back(Lower(c));
  if (!name.empty() && name.back() == '.') name.pop_back();
  // ".localhost" has 10 characters, so a longer name has something before the dot.
  if (name == "localhost" || (name.size() > 10 && name.ends_with(".localhost"))) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

bool Network::HasNonLoopbackInterface() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    // An interface without an address is listed with a null pointer here.
    if (entry->ifa_addr == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
            (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
#endif
}

}  // namespace engine
