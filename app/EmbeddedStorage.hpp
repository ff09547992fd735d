// Where the game saves: the remote service that --storage names, or, by default, the storage
// service run inside the game on a free loopback port with its SQLite database in the data
// folder, so that a first start saves and restores with nothing else to start.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Clock;
}
namespace storage {
class StorageServer;
}

namespace farm::app {

class EmbeddedStorage {
 public:
  // `remote`: a base address to use as is; empty to start the embedded service, whose
  // database is `data_dir`/storage.sqlite (the user's data folder when `data_dir` is empty).
  // None when the service can't start (`error` says why).
  // Its time request reads `clock`, which must outlive it.
  static std::unique_ptr<EmbeddedStorage> Start(const std::string& remote,
                                                const std::string& data_dir,
                                                std::shared_ptr<const engine::Clock> clock,
                                                std::string& error);
  ~EmbeddedStorage();
  EmbeddedStorage(const EmbeddedStorage&) = delete;
  EmbeddedStorage& operator=(const EmbeddedStorage&) = delete;

  // Scheme, host and port of the service the game talks to.
  const std::string& baseAddress() const { return base_address_; }
  // The host part of the base address, for the reachability query.
  std::string host() const;

 private:
  EmbeddedStorage() = default;

  std::unique_ptr<storage::StorageServer> server_;
  std::string base_address_;
};

}  // namespace farm::app
