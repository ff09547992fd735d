// How the storage client's form posts reach the storage service: the service's base address
// and a blocking post with time-outs, kept by the scene as a service so that the program can
// point the game at its own embedded service or a remote one.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/HttpClient.hpp"

namespace farm {

class StorageTransport {
 public:
  // A request that gets no answer within these ends as a failure instead of hanging the game.
  static constexpr engine::HttpTimeouts kTimeouts{std::chrono::milliseconds(5'000),
                                                  std::chrono::milliseconds(15'000),
                                                  std::chrono::milliseconds(15'000)};

  // `base_address`: scheme, host and port, without a trailing slash ("http://127.0.0.1:3005").
  explicit StorageTransport(std::string base_address, engine::HttpTimeouts timeouts = kTimeouts);
  virtual ~StorageTransport() = default;
  StorageTransport(const StorageTransport&) = delete;
  StorageTransport& operator=(const StorageTransport&) = delete;

  const std::string& BaseAddress() const { return base_address_; }

  // Posts the form to `url` and waits for the answer.
  virtual engine::HttpResult Post(std::string_view url, const engine::HttpClient::Form& form);

 private:
  std::string base_address_;
  engine::HttpClient client_;
};

}  // namespace farm
