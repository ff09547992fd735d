// The PostgreSQL backend (libpq): a connection per worker, prepared statements only.
#include "server/PostgresBackend.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace storage {

namespace {

// The token hash is a uniformly spread SHA-256 digest, so a primary key that starts with it
// spreads rows evenly over the ranges or shards of a distributed database: no hot spot.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS storage_users ("
    "  token_hash bytea PRIMARY KEY"
    ");"
    "CREATE TABLE IF NOT EXISTS storage_values ("
    "  token_hash bytea NOT NULL,"
    "  key bytea NOT NULL,"
    "  value bytea,"
    "  PRIMARY KEY (token_hash, key)"
    ");";

constexpr Oid kByteaOid = 17;

// Blob parameters come first, then whole numbers.
struct StatementText {
  const char* name;
  const char* sql;
  int blobs;
  int numbers = 0;
};

constexpr Oid kInt8Oid = 20;
constexpr int kMostParams = 5;

enum Statement {
  kAddUser,
  kHasUser,
  kLockUser,
  kCreateKey,
  kReadValue,
  kWriteValue,
  kRemoveKey,
  kCount
};

constexpr std::array<StatementText, kCount> kStatements = {{
    {"add_user",
     "INSERT INTO storage_users (token_hash) VALUES ($1) ON CONFLICT (token_hash) DO NOTHING", 1},
    {"has_user", "SELECT 1 FROM storage_users WHERE token_hash = $1", 1},
    // Quotas are checked against the user's rows, which other transactions may be adding to
    // at the same moment: each checks and writes under the user's row lock, taken by a
    // statement of its own so that the check that follows sees what the last holder of the
    // lock committed (a statement's snapshot is taken when it starts, before it waits).
    {"lock_user", "SELECT 1 FROM storage_users WHERE token_hash = $1 FOR UPDATE", 1},
    {"create_key",
     "INSERT INTO storage_values (token_hash, key, value) SELECT $1, $2, NULL::bytea"
     " WHERE EXISTS (SELECT 1 FROM storage_users WHERE token_hash = $1)"
     " AND (SELECT count(*) FROM storage_values WHERE token_hash = $1) < $3"
     " AND (SELECT coalesce(sum(length(key) + coalesce(length(value), 0)), 0)"
     "      FROM storage_values WHERE token_hash = $1) + length($2) <= $4"
     " ON CONFLICT (token_hash, key) DO NOTHING",
     2, 2},
    {"read_value", "SELECT value FROM storage_values WHERE token_hash = $1 AND key = $2", 2},
    // The quotas count the user's other keys, so that replacing a value is weighed by its
    // new size alone.
    {"write_value",
     "INSERT INTO storage_values (token_hash, key, value) SELECT $1, $2, $3"
     " WHERE EXISTS (SELECT 1 FROM storage_users WHERE token_hash = $1)"
     " AND (SELECT count(*) FROM storage_values WHERE token_hash = $1 AND key <> $2) < $4"
     " AND (SELECT coalesce(sum(length(key) + coalesce(length(value), 0)), 0)"
     "      FROM storage_values WHERE token_hash = $1 AND key <> $2)"
     "     + length($2) + length($3) <= $5"
     " ON CONFLICT (token_hash, key) DO UPDATE SET value = EXCLUDED.value",
     3, 2},
    {"remove_key", "DELETE FROM storage_values WHERE token_hash = $1 AND key = $2", 2},
}};

struct ConnectionCloser {
  void operator()(PGconn* conn) const { PQfinish(conn); }
};
struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};
using ConnectionHandle = std::unique_ptr<PGconn, ConnectionCloser>;
using ResultHandle = std::unique_ptr<PGresult, ResultClearer>;

void IgnoreNotice(void*, const char*) {}

ConnectionHandle Open(const std::string& conninfo) {
  ConnectionHandle conn(PQconnectdb(conninfo.c_str()));
  if (!conn) throw StorageError("postgresql: out of memory");
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    throw StorageError(std::string("postgresql: can't connect: ") + PQerrorMessage(conn.get()));
  }
  // Notices ("relation already exists, skipping") are not worth a log line.
  PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
  return conn;
}

class PostgresConnection final : public StorageConnection {
 public:
  explicit PostgresConnection(const std::string& conninfo) : conn_(Open(conninfo)) {
    for (const StatementText& statement : kStatements) {
      std::array<Oid, kMostParams> types{};
      for (int i = 0; i < statement.blobs + statement.numbers; ++i) {
        types[static_cast<std::size_t>(i)] = i < statement.blobs ? kByteaOid : kInt8Oid;
      }
      ResultHandle result(PQprepare(conn_.get(), statement.name, statement.sql,
                                    statement.blobs + statement.numbers, types.data()));
      Check(result.get(), PGRES_COMMAND_OK, "prepare");
    }
  }

  void AddUser(std::string_view token_hash) override { Execute(kAddUser, {token_hash}); }
  bool HasUser(std::string_view token_hash) override {
    return PQntuples(Execute(kHasUser, {token_hash}).get()) > 0;
  }
  bool CreateKey(std::string_view token_hash, std::string_view key, const Quotas& quotas) override {
    KeyWrite create{token_hash, key, {}};
    Transaction(std::span<KeyWrite>(&create, 1), kCreateKey, quotas);
    return create.written;
  }
  StoredValue ReadValue(std::string_view token_hash, std::string_view key) override {
    const ResultHandle result = Execute(kReadValue, {token_hash, key});
    StoredValue stored;
    if (PQntuples(result.get()) == 0) return stored;
    stored.exists = true;
    if (!PQgetisnull(result.get(), 0, 0)) {
      stored.value = std::string(PQgetvalue(result.get(), 0, 0),
                                 static_cast<std::size_t>(PQgetlength(result.get(), 0, 0)));
    }
    return stored;
  }
  void WriteValues(std::span<KeyWrite> writes, const Quotas& quotas) override {
    Transaction(writes, kWriteValue, quotas);
  }
  bool RemoveKey(std::string_view token_hash, std::string_view key) override {
    return Changed(Execute(kRemoveKey, {token_hash, key}).get());
  }
  // A connection left in a pipeline (its sending failed half way) is out of step for good.
  // So is one whose server no longer takes writes: a primary demoted to a standby, or one
  // shutting down, while a new primary leads elsewhere.
  bool IsUsable() const override {
    return !stale_ && PQstatus(conn_.get()) == CONNECTION_OK &&
           PQpipelineStatus(conn_.get()) == PQ_PIPELINE_OFF;
  }

 private:
  // A prepared statement's parameters: binary blobs, then whole numbers as text.
  struct Parameters {
    Parameters(std::initializer_list<std::string_view> blobs,
               std::initializer_list<std::size_t> numbers) {
      for (const std::string_view param : blobs) {
        const auto at = static_cast<std::size_t>(count++);
        values[at] = param.data() ? param.data() : "";
        lengths[at] = static_cast<int>(param.size());
        formats[at] = 1;
      }
      for (const std::size_t number : numbers) {
        const auto at = static_cast<std::size_t>(count++);
        texts[at] = std::to_string(std::min<std::size_t>(number, INT64_MAX));
        values[at] = texts[at].c_str();
      }
    }
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

    std::array<const char*, kMostParams> values{};
    std::array<int, kMostParams> lengths{};
    std::array<int, kMostParams> formats{};
    std::array<std::string, kMostParams> texts;
    int count = 0;
  };

  // One transaction of quota-checked changes, each under its user's row lock (taken once per
  // user; the writes come sorted by user, so transactions side by side take their locks in
  // the same order and never wait for each other in a circle). The whole transaction is one
  // round trip: BEGIN, the locks, the changes and COMMIT go out together in a pipeline and
  // their results are read after. When it throws, nothing of it stays and every `written`
  // is false.
  void Transaction(std::span<KeyWrite> writes, Statement change, const Quotas& quotas) {
    PGconn* conn = conn_.get();
    if (PQenterPipelineMode(conn) != 1) Check(nullptr, PGRES_COMMAND_OK, "pipeline");
    // What each result after BEGIN is: a lock, or the change of that write.
    std::vector<std::ptrdiff_t> results;
    results.reserve(writes.size() * 2 + 1);
    const bool sent = [&] {
      if (PQsendQueryParams(conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
        return false;
      }
      for (std::size_t i = 0; i < writes.size(); ++i) {
        const KeyWrite& write = writes[i];
        if (i == 0 || writes[i - 1].token_hash != write.token_hash) {
          const Parameters user({write.token_hash}, {});
          if (!SendPrepared(kLockUser, user)) return false;
          results.push_back(-1);
        }
        const Parameters parameters =
            change == kCreateKey ? Parameters({write.token_hash, write.key},
                                              {quotas.keys_per_token, quotas.bytes_per_token})
                                 : Parameters({write.token_hash, write.key, write.value},
                                              {quotas.keys_per_token, quotas.bytes_per_token});
        if (!SendPrepared(change, parameters)) return false;
        results.push_back(static_cast<std::ptrdiff_t>(i));
      }
      return PQsendQueryParams(conn, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 &&
             PQpipelineSync(conn) == 1;
    }();
    // Every result is read, up to the end of the pipeline, whatever failed on the way: the
    // connection must be idle again before it can leave pipeline mode.
    std::string failure = sent ? "" : std::string("send: ") + PQerrorMessage(conn);
    const std::size_t queries = results.size() + 2;
    for (std::size_t i = 0; sent && i < queries; ++i) {
      ResultHandle result(PQgetResult(conn));
      if (!result) {
        failure = std::string("write: ") + PQerrorMessage(conn);
        break;
      }
      const ExecStatusType status = PQresultStatus(result.get());
      const bool is_lock = i > 0 && i <= results.size() && results[i - 1] < 0;
      const ExecStatusType expected = is_lock ? PGRES_TUPLES_OK : PGRES_COMMAND_OK;
      if (status != expected) NoteServerState(result.get());
      if (status != expected && failure.empty()) {
        failure =
            std::string(status == PGRES_PIPELINE_ABORTED ? "write: aborted"
                                                         : PQresultErrorMessage(result.get()));
      }
      if (i > 0 && i <= results.size() && !is_lock) {
        writes[static_cast<std::size_t>(results[i - 1])].written = Changed(result.get());
      }
      // Each query's results end with a null one.
      ResultHandle end(PQgetResult(conn));
    }
    if (sent && PQstatus(conn) == CONNECTION_OK) {
      ResultHandle sync(PQgetResult(conn));
      if (failure.empty() && (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC)) {
        failure = "write: no end of the pipeline";
      }
    }
    PQexitPipelineMode(conn);
    if (failure.empty()) return;
    // A failed change leaves the transaction open and aborted: nothing of it stays.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE) {
      ResultHandle ignored(PQexec(conn, "ROLLBACK"));
    }
    for (KeyWrite& write : writes) write.written = false;
    throw StorageError("postgresql " + failure);
  }

  bool SendPrepared(Statement which, const Parameters& parameters) {
    return PQsendQueryPrepared(conn_.get(), kStatements[which].name, parameters.count,
                               parameters.values.data(), parameters.lengths.data(),
                               parameters.formats.data(), 1) == 1;
  }

  void Command(const char* sql) {
    ResultHandle result(PQexec(conn_.get(), sql));
    Check(result.get(), PGRES_COMMAND_OK, sql);
  }

  // Runs a prepared statement with a binary result.
  ResultHandle Execute(Statement which, std::initializer_list<std::string_view> blobs,
                       std::initializer_list<std::size_t> numbers = {}) {
    const Parameters parameters(blobs, numbers);
    ResultHandle result(PQexecPrepared(conn_.get(), kStatements[which].name, parameters.count,
                                       parameters.values.data(), parameters.lengths.data(),
                                       parameters.formats.data(), 1));
    const ExecStatusType expected =
        which == kHasUser || which == kReadValue ? PGRES_TUPLES_OK : PGRES_COMMAND_OK;
    Check(result.get(), expected, kStatements[which].name);
    return result;
  }

  static bool Changed(const PGresult* result) {
    const char* tuples = PQcmdTuples(const_cast<PGresult*>(result));
    return tuples[0] != '\0' && !(tuples[0] == '0' && tuples[1] == '\0');
  }

  void Check(const PGresult* result, ExecStatusType expected, const char* what) {
    if (result && PQresultStatus(result) == expected) return;
    NoteServerState(result);
    const char* message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_.get());
    throw StorageError(std::string("postgresql ") + what + ": " + message);
  }

  // Read-only transaction (25006), connection failures (08...) and shutdowns (57P..).
  void NoteServerState(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (!state) return;
    const std::string_view code(state);
    if (code == "25006" || code.starts_with("08") || code.starts_with("57P")) stale_ = true;
  }

  ConnectionHandle conn_;
  bool stale_ = false;
};

}  // namespace

PostgresBackend::PostgresBackend(std::string conninfo) : conninfo_(std::move(conninfo)) {
  ConnectionHandle conn = Open(conninfo_);
  // Several service hosts starting at once may race to create the tables; the loser of the
  // race finds them on its second try.
  for (int attempt = 0;; ++attempt) {
    ResultHandle result(PQexec(conn.get(), kSchema));
    if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) break;
    if (attempt == 1) {
      throw StorageError(std::string("postgresql: can't create the tables: ") +
                         PQresultErrorMessage(result.get()));
    }
  }
}

std::unique_ptr<StorageConnection> PostgresBackend::Connect() {
  return std::make_unique<PostgresConnection>(conninfo_);
}

std::string PostgresBackend::Describe() const {
  // Only where the database is, never the password the connection string may carry.
  std::string description = "postgresql";
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo_.c_str(), &error);
  PQfreemem(error);
  if (!options) return description;
  for (PQconninfoOption* option = options; option->keyword; ++option) {
    const std::string keyword = option->keyword;
    if (option->val &&
        (keyword == "host" || keyword == "port" || keyword == "dbname" || keyword == "user")) {
      description += " " + keyword + "=" + option->val;
    }
  }
  PQconninfoFree(options);
  return description;
}

}  // namespace storage
