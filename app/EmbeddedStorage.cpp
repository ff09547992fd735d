#include "app/EmbeddedStorage.hpp"

#include <exception>
#include <filesystem>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include "server/DataDirectory.hpp"
#include "server/StorageBackend.hpp"
#include "server/StorageServer.hpp"
#else
namespace storage {
// The browser build has no service of its own: the page posts to the origin it came from.
class StorageServer {
 public:
  void Stop() {}
};
}  // namespace storage
#endif

namespace farm::app {

#ifndef __EMSCRIPTEN__
namespace {
// SQLite's default limit on the length of one value (SQLITE_MAX_LENGTH).
constexpr std::size_t kLargestValue = 1'000'000'000;
}  // namespace
#endif

std::unique_ptr<EmbeddedStorage> EmbeddedStorage::Start(const std::string& remote,
                                                        const std::string& data_dir,
                                                        std::shared_ptr<const engine::Clock> clock,
                                                        std::string& error) {
  std::unique_ptr<EmbeddedStorage> storage(new EmbeddedStorage());
  if (!remote.empty()) {
    storage->base_address_ = remote;
    while (!storage->base_address_.empty() && storage->base_address_.back() == '/')
      storage->base_address_.pop_back();
    return storage;
  }
#ifdef __EMSCRIPTEN__
  (void)data_dir;
  (void)clock;
  (void)error;
  return storage;
#else
  try {
    std::string database;
    if (data_dir.empty()) {
      database = storage::DefaultDatabasePath();
    } else {
      std::error_code ec;
      std::filesystem::create_directories(data_dir, ec);
      database = (std::filesystem::path(data_dir) / "storage.sqlite").string();
    }
    storage::ServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    // One player's game: a few workers are plenty.
    options.threads = 2;
    // The game's log carries only the game's own lines.
    options.log = [](const std::string&) {};
    // The player's own service takes the largest save the game can make: SQLite's own bound on
    // one value, form-encoded (at most three bytes a byte), under a quota that holds it twice
    // (the save and the kept copy of a save that could not be rebuilt whole).
    options.max_body = 3 * kLargestValue;
    options.quotas.bytes_per_token = 2 * kLargestValue + 1024 * 1024;
    options.clock = std::move(clock);
    storage->server_ = std::make_unique<storage::StorageServer>(
        storage::OpenBackend("sqlite:" + database), std::move(options));
    const int port = storage->server_->Start();
    storage->base_address_ = "http://127.0.0.1:" + std::to_string(port);
  } catch (const std::exception& e) {
    error = std::string("cannot start the game's storage service: ") + e.what();
    return nullptr;
  }
  return storage;
#endif
}

EmbeddedStorage::~EmbeddedStorage() {
  if (server_) server_->Stop();
}

std::string EmbeddedStorage::host() const {
  const std::size_t scheme = base_address_.find("://");
  if (scheme == std::string::npos) return "";
  std::string rest = base_address_.substr(scheme + 3);
  if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
  return rest.substr(0, rest.find(':'));
}

}  // namespace farm::app
