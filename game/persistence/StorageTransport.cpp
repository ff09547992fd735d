/*
 * Stores a base address stripped of its trailing slashes and forwards form posts to one HTTP
 * client.
 */
#include "game/persistence/StorageTransport.hpp"

#include <utility>

namespace farm {

StorageTransport::StorageTransport(std::string base_address, std::chrono::milliseconds deadline)
    : base_address_(std::move(base_address)), client_(deadline) {
  while (!base_address_.empty() && base_address_.back() == '/') base_address_.pop_back();
}

// `url` is passed on as given; base_address_ is not put before it.
engine::HttpResult StorageTransport::Post(std::string_view url,
                                          const engine::HttpClient::Form& form,
                                          const engine::HttpClient::Sent& sent) {
  return client_.PostForm(url, form, sent);
}

}  // namespace farm
