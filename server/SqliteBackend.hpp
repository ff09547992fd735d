// The SQLite backend: one database file in WAL mode, a connection per worker.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/StorageBackend.hpp"

namespace storage {

class SqliteBackend final : public StorageBackend {
 public:
  // Opens (creating if needed) the database file and its tables. Every connection commits
  // with synchronous=FULL: an acknowledged write survives a crash of the service and of the
  // machine. Throws StorageError when the file can't be opened.
  explicit SqliteBackend(std::string path);
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  std::unique_ptr<StorageConnection> Connect() override;
  std::string Describe() const override { return "sqlite:" + path_; }
  // Readers of a WAL database never wait for its writers.
  bool ReadsAtOnce() const override { return true; }

 private:
  std::string path_;
  // SQLite lets one writer at a time into the file. The service's own writers queue here
  // instead of sleeping in SQLite's busy handler, which costs long waits under load; the
  // busy timeout still covers other processes using the same file.
  std::mutex write_lock_;

  // Copies the write-ahead log back into the database file on a thread of its own, so that
  // no commit waits for it (SQLite would otherwise do it inside every thousandth page's
  // commit, a long stall for the writes of that group).
  void Checkpoint();
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_stop_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace storage
