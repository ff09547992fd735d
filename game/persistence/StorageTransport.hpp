// How the storage client's form posts reach the storage service: the service's base address
// and a blocking post with a deadline, kept by the scene as a service so that the program can
// point the game at its own embedded service or a remote one.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/HttpClient.hpp"

namespace farm {

class StorageTransport {
 public:
  // A request not answered whole within this ends as a failure instead of freezing the game:
  // it is the longest frame a failing service can cause.
  static constexpr std::chrono::milliseconds kDeadline = engine::HttpClient::kDefaultDeadline;

  // `base_address`: scheme, host and port, without a trailing slash ("http://127.0.0.1:3005").
  explicit StorageTransport(std::string base_address,
                            std::chrono::milliseconds deadline = kDeadline);
  virtual ~StorageTransport() = default;
  StorageTransport(const StorageTransport&) = delete;
  StorageTransport& operator=(const StorageTransport&) = delete;

  const std::string& BaseAddress() const { return base_address_; }

  // Posts the form to `url` and waits for the answer; `sent` hears when the request has left.
  // Safe to call from more than one thread at once (the save's upload runs on its own).
  virtual engine::HttpResult Post(std::string_view url, const engine::HttpClient::Form& form,
                                  const engine::HttpClient::Sent& sent = {});

 private:
  std::string base_address_;
  engine::HttpClient client_;
};

}  // namespace farm
