// The PostgreSQL backend (libpq): a connection per worker, prepared statements only. The
// same tables work on PostgreSQL-compatible distributed databases, so any number of
// service hosts can stand in front of one database cluster.
#pragma once

#include <string>

#include "server/StorageBackend.hpp"

namespace storage {

class PostgresBackend final : public StorageBackend {
 public:
  // `conninfo` is a libpq connection string or URL ("postgresql://user@host:port/db").
  // Connects once and creates the tables if they are missing; throws StorageError when the
  // database can't be reached.
  explicit PostgresBackend(std::string conninfo);

  std::unique_ptr<StorageConnection> Connect() override;
  std::string Describe() const override;
  // A group's writes go one round trip each; several groups at once keep the database busy
  // meanwhile, and its own group commit shares their syncs.
  std::size_t WriteGroupsAtOnce() const override { return 8; }
  // A cluster whose primary fails (Patroni promoting its synchronous standby) takes some
  // seconds to lead again: a request waits that long for it, within the game's deadline of
  // 10 s, instead of failing at once. A multi-host URL with target_session_attrs=read-write
  // finds the new primary.
  std::chrono::milliseconds ReconnectFor() const override {
    return std::chrono::milliseconds(8000);
  }

 private:
  std::string conninfo_;
};

}  // namespace storage
