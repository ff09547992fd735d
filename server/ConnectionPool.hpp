// Hands each worker a database connection of its own, opening them as they are needed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "server/StorageBackend.hpp"

namespace storage {

class ConnectionPool {
 public:
  // At most `size` connections are open at once: one per worker thread of the server.
  ConnectionPool(StorageBackend& backend, std::size_t size);

  // Runs `operation` on a connection of its own. When the connection is found lost (the
  // database restarted), the operation runs once more on a fresh one; every operation of
  // the service may safely run twice. Throws StorageError when it still fails.
  template <class Operation>
  auto Run(Operation&& operation) {
    for (int attempt = 0;; ++attempt) {
      std::unique_ptr<StorageConnection> connection = Acquire();
      try {
        auto result = operation(*connection);
        Release(std::move(connection));
        return result;
      } catch (const StorageError&) {
        const bool lost = !connection->IsUsable();
        Release(std::move(connection));
        if (!lost || attempt == 1) throw;
      }
    }
  }

 private:
  std::unique_ptr<StorageConnection> Acquire();
  // Keeps the connection for the next request, or closes it when it is no longer usable.
  void Release(std::unique_ptr<StorageConnection> connection);

  StorageBackend& backend_;
  const std::size_t size_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::unique_ptr<StorageConnection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace storage
