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

 private:
  std::string conninfo_;
};

}  // namespace storage
