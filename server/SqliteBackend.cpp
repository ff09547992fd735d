// The SQLite backend: one database file in WAL mode, a connection per worker.
#include "server/SqliteBackend.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>

#include "server/GatheringVfs.hpp"

namespace storage {

namespace {

constexpr int kBusyTimeoutMs = 10000;
constexpr std::chrono::milliseconds kCheckpointInterval{250};

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS storage_users ("
    "  token_hash BLOB PRIMARY KEY NOT NULL"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS storage_values ("
    "  token_hash BLOB NOT NULL,"
    "  key BLOB NOT NULL,"
    "  value BLOB,"
    "  PRIMARY KEY (token_hash, key)"
    ");";

enum Statement {
  kAddUser,
  kHasUser,
  kCreateKey,
  kReadValue,
  kValueSize,
  kRoomFor,
  kWriteValue,
  kRemoveKey,
  kBegin,
  kEnd,
  kCount
};

constexpr std::array<const char*, kCount> kStatements = {
    "INSERT INTO storage_users (token_hash) VALUES (?1) ON CONFLICT (token_hash) DO NOTHING",
    "SELECT 1 FROM storage_users WHERE token_hash = ?1",
    "INSERT INTO storage_values (token_hash, key, value) SELECT ?1, ?2, NULL"
    " WHERE EXISTS (SELECT 1 FROM storage_users WHERE token_hash = ?1)"
    " AND (SELECT count(*) FROM storage_values WHERE token_hash = ?1) < ?3"
    " AND (SELECT coalesce(sum(length(key) + coalesce(length(value), 0)), 0)"
    "      FROM storage_values WHERE token_hash = ?1) + length(?2) <= ?4"
    " ON CONFLICT (token_hash, key) DO NOTHING",
    "SELECT value FROM storage_values WHERE token_hash = ?1 AND key = ?2",
    // A blob's length comes from its row's header: the value itself is not read.
    "SELECT coalesce(length(value), 0) FROM storage_values WHERE token_hash = ?1 AND key = ?2",
    // Whether the user exists, and what its other keys hold: the quotas weigh a replaced
    // value by its new size alone. Asked apart from the write, which then inserts plain
    // values (an insert that selected from its own table went through a temporary table).
    "SELECT EXISTS (SELECT 1 FROM storage_users WHERE token_hash = ?1),"
    " (SELECT count(*) FROM storage_values WHERE token_hash = ?1 AND key <> ?2),"
    " (SELECT coalesce(sum(length(key) + coalesce(length(value), 0)), 0)"
    "  FROM storage_values WHERE token_hash = ?1 AND key <> ?2)",
    "INSERT INTO storage_values (token_hash, key, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (token_hash, key) DO UPDATE SET value = excluded.value",
    "DELETE FROM storage_values WHERE token_hash = ?1 AND key = ?2",
    "BEGIN",
    "COMMIT",
};

class SqliteConnection final : public StorageConnection {
 public:
  SqliteConnection(const std::string& path, bool create_tables, std::mutex& write_lock)
      : write_lock_(write_lock) {
    Open(path);
    try {
      // The backend's checkpointer does what SQLite would do inside a commit. Between its
      // rounds a key rewritten many times is copied into the database file once.
      Execute("PRAGMA wal_autocheckpoint=0");
      // A log that once grew long (a reader held a checkpoint back) is cut back to this when
      // it starts over.
      Execute("PRAGMA journal_size_limit=67108864");
      if (create_tables) Execute(kSchema);
      for (std::size_t i = 0; i < kStatements.size(); ++i) {
        if (sqlite3_prepare_v3(db_, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                               nullptr) != SQLITE_OK) {
          Fail("prepare");
        }
      }
    } catch (...) {
      Close();
      throw;
    }
  }
  ~SqliteConnection() override { Close(); }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Moves what the write-ahead log holds into the database file, without waiting for
  // readers or writers (what can't be moved now is moved next time).
  void Checkpoint() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

  void AddUser(std::string_view token_hash) override { Run(kAddUser, {token_hash}); }
  bool HasUser(std::string_view token_hash) override {
    return Query(kHasUser, {token_hash}, nullptr);
  }
  bool CreateKey(std::string_view token_hash, std::string_view key, const Quotas& quotas) override {
    return Run(kCreateKey, {token_hash, key}, {quotas.keys_per_token, quotas.bytes_per_token}) > 0;
  }
  StoredValue ReadValue(std::string_view token_hash, std::string_view key) override {
    StoredValue stored;
    stored.exists = Query(kReadValue, {token_hash, key}, &stored.value);
    return stored;
  }
  // One read transaction for all of them: each of its own takes and gives back a share of
  // the log's read locks, system calls and a mutex every connection of the process queues for.
  void ReadValues(std::span<KeyRead> reads, std::optional<ReadRoom> room) override {
    if (reads.size() == 1 && !room) {
      reads[0].stored = ReadValue(reads[0].token_hash, reads[0].key);
      return;
    }
    Step(kBegin, {}, {});
    try {
      for (KeyRead& read : reads) {
        if (room && room->bytes < room->largest_value) {
          read.too_large = ValueSize(read.token_hash, read.key) > room->bytes;
          if (read.too_large) continue;
        }
        read.stored = ReadValue(read.token_hash, read.key);
        if (room && read.stored.value) {
          room->bytes -= std::min(room->bytes, read.stored.value->size());
        }
      }
      Step(kEnd, {}, {});
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  void WriteValues(std::span<KeyWrite> writes, const Quotas& quotas) override {
    const std::lock_guard lock(write_lock_);
    Execute("BEGIN IMMEDIATE");
    try {
      for (KeyWrite& write : writes) {
        write.written = HasRoomFor(write, quotas);
        if (write.written) Step(kWriteValue, {write.token_hash, write.key, write.value}, {});
      }
      Execute("COMMIT");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
  bool RemoveKey(std::string_view token_hash, std::string_view key) override {
    return Run(kRemoveKey, {token_hash, key}) > 0;
  }

 private:
  void Open(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, GatheringVfs()) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw StorageError("can't open " + path + ": " + message);
    }
    try {
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      // A save rewritten with a few places changed rewrites only the pages that hold the
      // changes: on smaller pages that is fewer bytes to log, checksum and sync. Only a new
      // file takes it (before WAL writes its first page); one made before keeps its size.
      Execute("PRAGMA page_size=2048");
      Execute("PRAGMA journal_mode=WAL");
      // Every commit syncs the log, which the gathering file layer relies on: what it holds
      // goes out with that sync, before any other connection can be told of the commit.
      Execute("PRAGMA synchronous=FULL");
    } catch (...) {
      Close();
      throw;
    }
  }

  // Resets the statement (and its bindings) however the step ends.
  class Binding {
   public:
    explicit Binding(sqlite3_stmt* statement) : statement_(statement) {}
    ~Binding() {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    sqlite3_stmt* statement_;
  };

  // Blobs first, then whole numbers.
  void Bind(sqlite3_stmt* statement, std::initializer_list<std::string_view> blobs,
            std::initializer_list<std::size_t> numbers = {}) {
    int index = 1;
    for (const std::string_view blob : blobs) {
      // A zero-length blob still binds as a blob (not NULL) when given a non-null pointer.
      const char* data = blob.data() ? blob.data() : "";
      if (sqlite3_bind_blob64(statement, index++, data, blob.size(), SQLITE_STATIC) != SQLITE_OK) {
        Fail("bind");
      }
    }
    for (const std::size_t number : numbers) {
      const auto value = static_cast<sqlite3_int64>(
          std::min<std::size_t>(number, std::numeric_limits<sqlite3_int64>::max()));
      if (sqlite3_bind_int64(statement, index++, value) != SQLITE_OK) Fail("bind");
    }
  }

  // Runs a statement that changes rows, on its own; returns how many it changed.
  int Run(Statement which, std::initializer_list<std::string_view> blobs,
          std::initializer_list<std::size_t> numbers = {}) {
    const std::lock_guard lock(write_lock_);
    return Step(which, blobs, numbers);
  }

  // The same, for a caller that holds the write lock.
  int Step(Statement which, std::initializer_list<std::string_view> blobs,
           std::initializer_list<std::size_t> numbers) {
    sqlite3_stmt* statement = statements_[which];
    Binding binding(statement);
    Bind(statement, blobs, numbers);
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("write");
    return sqlite3_changes(db_);
  }

  // The bytes of a key's value (0 for none, or no such key).
  std::size_t ValueSize(std::string_view token_hash, std::string_view key) {
    sqlite3_stmt* statement = statements_[kValueSize];
    Binding binding(statement);
    Bind(statement, {token_hash, key});
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) return 0;
    if (step != SQLITE_ROW) Fail("read");
    return static_cast<std::size_t>(sqlite3_column_int64(statement, 0));
  }

  // True when the write's user exists and the write keeps it within its quotas; for a
  // caller that holds the write lock inside a transaction.
  bool HasRoomFor(const KeyWrite& write, const Quotas& quotas) {
    sqlite3_stmt* statement = statements_[kRoomFor];
    Binding binding(statement);
    Bind(statement, {write.token_hash, write.key});
    if (sqlite3_step(statement) != SQLITE_ROW) Fail("read");
    const auto other_keys = static_cast<std::size_t>(sqlite3_column_int64(statement, 1));
    const auto other_bytes = static_cast<std::size_t>(sqlite3_column_int64(statement, 2));
    return sqlite3_column_int(statement, 0) != 0 && other_keys < quotas.keys_per_token &&
           other_bytes <= quotas.bytes_per_token &&
           write.key.size() + write.value.size() <= quotas.bytes_per_token - other_bytes;
  }

  // Runs a query for at most one row; true when there is one. The first column goes to
  // `value` (nothing for NULL) when asked for.
  bool Query(Statement which, std::initializer_list<std::string_view> blobs,
             std::optional<std::string>* value) {
    sqlite3_stmt* statement = statements_[which];
    Binding binding(statement);
    Bind(statement, blobs);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) return false;
    if (step != SQLITE_ROW) Fail("read");
    if (value && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
      const void* data = sqlite3_column_blob(statement, 0);
      const int size = sqlite3_column_bytes(statement, 0);
      *value = std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }
    return true;
  }

  void Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("set-up");
  }

  [[noreturn]] void Fail(const char* what) {
    throw StorageError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
  }

  void Close() {
    for (sqlite3_stmt*& statement : statements_) {
      sqlite3_finalize(statement);
      statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
  }

  std::mutex& write_lock_;
  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, kCount> statements_{};
};

// Every save of every player is in the file: missing folders are made owner-only (0700) and a
// new file owner-only (0600) before SQLite opens it. SQLite gives its -wal and -shm files the
// mode of the database file, so they are owner-only too.
void CreateOwnerOnly(const std::string& path) {
  if (path == ":memory:") return;
  namespace fs = std::filesystem;
  fs::path folder;
  for (const fs::path& part : fs::path(path).parent_path()) {
    folder /= part;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      throw StorageError("can't create " + folder.string() + ": " + std::strerror(errno));
    }
  }
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw StorageError("can't open " + path + ": " + std::strerror(errno));
  close(fd);
}

}  // namespace

SqliteBackend::SqliteBackend(std::string path) : path_(std::move(path)) {
  // SQLite's memory statistics take one mutex around every allocation of every connection,
  // which the event loops' readers then queue for. Only possible before SQLite starts (a
  // second backend finds it started and leaves it be).
  static const bool statistics_off = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)statistics_off;
  CreateOwnerOnly(path_);
  // Opening one connection creates the file and the tables and switches the file to WAL,
  // so a bad path is reported at start rather than at the first request.
  auto checkpointing = std::make_unique<SqliteConnection>(path_, true, write_lock_);
  checkpointer_ = std::thread([this, connection = std::move(checkpointing)] {
    std::unique_lock lock(checkpoint_mutex_);
    for (;;) {
      lock.unlock();
      // The bulk is copied while writers go on. A log that writers keep adding to is never
      // copied whole, though, and only a whole copy lets the next writer start the log over:
      // the little they added meanwhile is copied with writers held back, so the log stays
      // as long as a round's writes instead of growing for as long as they keep coming.
      connection->Checkpoint();
      {
        const std::lock_guard writers(write_lock_);
        connection->Checkpoint();
      }
      lock.lock();
      if (checkpoint_stop_.wait_for(lock, kCheckpointInterval, [&] { return stopping_; })) {
        break;
      }
    }
  });
}

SqliteBackend::~SqliteBackend() {
  {
    std::lock_guard lock(checkpoint_mutex_);
    stopping_ = true;
  }
  checkpoint_stop_.notify_all();
  checkpointer_.join();
}

std::unique_ptr<StorageConnection> SqliteBackend::Connect() {
  return std::make_unique<SqliteConnection>(path_, false, write_lock_);
}

}  // namespace storage
