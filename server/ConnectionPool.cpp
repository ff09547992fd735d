// Hands each worker a database connection of its own, opening them as they are needed.
#include "server/ConnectionPool.hpp"

namespace storage {

ConnectionPool::ConnectionPool(StorageBackend& backend, std::size_t size)
    : backend_(backend), size_(size == 0 ? 1 : size) {
  // Handing a connection back never allocates, so it can't fail while an error unwinds.
  idle_.reserve(size_);
}

std::unique_ptr<StorageConnection> ConnectionPool::Acquire() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
  if (!idle_.empty()) {
    std::unique_ptr<StorageConnection> connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
  }
  ++open_;
  lock.unlock();
  try {
    return backend_.Connect();
  } catch (...) {
    lock.lock();
    --open_;
    released_.notify_one();
    throw;
  }
}

void ConnectionPool::Release(std::unique_ptr<StorageConnection> connection) {
  std::unique_ptr<StorageConnection> closing;
  {
    std::lock_guard lock(mutex_);
    if (connection->IsUsable()) {
      idle_.push_back(std::move(connection));
    } else {
      closing = std::move(connection);
      --open_;
    }
  }
  released_.notify_one();
}

}  // namespace storage
