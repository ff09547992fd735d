// Picks the backend a database URL names.
#include <stdexcept>

#include "server/PostgresBackend.hpp"
#include "server/SqliteBackend.hpp"
#include "server/StorageBackend.hpp"

namespace storage {

// Chooses the backend by a case-sensitive prefix; rfind from position 0 can match only at the very
// start. For sqlite:data/a.db the backend gets data/a.db, while a bare sqlite: ends at the throw.
std::unique_ptr<StorageBackend> OpenBackend(const std::string& url) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.rfind(kSqlite, 0) == 0 && url.size() > kSqlite.size()) {
    return std::make_unique<SqliteBackend>(url.substr(kSqlite.size()));
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    return std::make_unique<PostgresBackend>(url);
  }
  throw std::invalid_argument("unknown database URL (use sqlite:PATH or postgresql://...)");
}

}  // namespace storage
