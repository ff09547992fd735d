// Hands each worker a database connection of its own, opening them as they are needed.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/StorageBackend.hpp"

namespace storage {

class ConnectionPool {
 public:
  // At most `size` connections are open at once: one per worker thread of the server.
  ConnectionPool(StorageBackend& backend, std::size_t size);

  // Runs `operation` on a connection of its own. When the connection is found lost (the
  // database restarted, or its primary failed over to a standby), or no connection can be
  // opened, the operation runs again on a fresh one, with short pauses between the attempts,
  // for as long as the backend's reconnect time (and at least once more); every operation of
  // the service may safely run twice. Throws StorageError when it still fails.
  template <class Operation>
  auto Run(Operation&& operation) {
    const auto give_up = std::chrono::steady_clock::now() + backend_.ReconnectFor();
    auto pause = std::chrono::milliseconds(50);
    for (int attempt = 0;; ++attempt) {
      // A failure to connect counts as a lost connection; a failure on a connection that is
      // still fine is the database refusing the operation itself, which no retry changes.
      bool lost = true;
      try {
        Lease lease(*this);
        try {
          return operation(lease.Connection());
        } catch (const StorageError&) {
          lost = !lease.Connection().IsUsable();
          throw;
        }
      } catch (const StorageError&) {
        if (!lost) throw;
        if (attempt >= 1 && std::chrono::steady_clock::now() + pause > give_up) throw;
        if (attempt >= 1) {
          std::this_thread::sleep_for(pause);
          pause = std::min(pause * 2, std::chrono::milliseconds(500));
        }
      }
    }
  }

 private:
  // A connection taken from the pool and handed back however the operation ends.
  class Lease {
   public:
    explicit Lease(ConnectionPool& pool) : pool_(pool), connection_(pool.Acquire()) {}
    ~Lease() { pool_.Release(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    StorageConnection& Connection() { return *connection_; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<StorageConnection> connection_;
  };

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
