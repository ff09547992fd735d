// The database behind the storage service: one connection per worker, both backends
// (SQLite, PostgreSQL) with the same two tables keyed by token hash.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace storage {

// A database operation that did not complete; the request answers with the failure text.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a key holds: nothing (no such key), a key created but never written, or a value.
struct StoredValue {
  bool exists = false;
  std::optional<std::string> value;
};

// What one token may keep. A request that would go beyond is refused.
struct Quotas {
  // Keys, and bytes of keys and values together.
  std::size_t keys_per_token = 1000;
  std::size_t bytes_per_token = 32 * 1024 * 1024;
};

// One write of a group that commits together.
struct KeyWrite {
  std::string_view token_hash;
  std::string_view key;
  std::string_view value;
  // Set by the write: false when the user is unknown or the write would go over a quota.
  bool written = false;
};

// One read of a group read together.
struct KeyRead {
  std::string_view token_hash;
  std::string_view key;
  StoredValue stored;
  // Set, and nothing read, when the value would not fit in the room the group was given.
  bool too_large = false;
};

// What the values read together may take: `bytes` in all. While more than `largest_value`
// (the largest a value can be) is left, a value is read without a look at its size first.
struct ReadRoom {
  std::size_t bytes = 0;
  std::size_t largest_value = 0;
};

// One connection, used by one worker at a time. Every operation but WriteValues and
// ReadValues is a single statement that commits on its own; any failure throws StorageError. Tokens
// arrive here only as hashes.
class StorageConnection {
 public:
  virtual ~StorageConnection() = default;

  // Adding a user that exists already changes nothing, so a retried attempt is harmless.
  virtual void AddUser(std::string_view token_hash) = 0;
  virtual bool HasUser(std::string_view token_hash) = 0;
  // Creates the key with no value unless it exists already (an existing value is kept).
  // False when the user is unknown, the key was there already, or one more key would take
  // the user over a quota.
  virtual bool CreateKey(std::string_view token_hash, std::string_view key,
                         const Quotas& quotas) = 0;
  virtual StoredValue ReadValue(std::string_view token_hash, std::string_view key) = 0;
  // Reads each value, all of them from one view of the database where that costs less than
  // a view each. Given `room`, the values read together take at most that many bytes: one
  // that would pass it is not read (`too_large`), where the connection can tell its size
  // without reading it.
  virtual void ReadValues(std::span<KeyRead> reads, std::optional<ReadRoom> room = std::nullopt) {
    (void)room;
    for (KeyRead& read : reads) read.stored = ReadValue(read.token_hash, read.key);
  }
  // Creates or replaces each value, in order, in one transaction with one commit: when it
  // returns, all of them are on disk; when it throws, none is. A write whose user is unknown,
  // or that would take its user over a quota, stores nothing (`written` false) and leaves
  // the others be.
  virtual void WriteValues(std::span<KeyWrite> writes, const Quotas& quotas) = 0;
  // False when there was no such key.
  virtual bool RemoveKey(std::string_view token_hash, std::string_view key) = 0;
  // False once the connection is lost for good: the pool then opens a fresh one.
  virtual bool IsUsable() const { return true; }
};

class StorageBackend {
 public:
  virtual ~StorageBackend() = default;
  // Opens a connection; the first one also creates the tables if they are missing.
  virtual std::unique_ptr<StorageConnection> Connect() = 0;
  // A description for the log, with no password in it.
  virtual std::string Describe() const = 0;
  // How many groups of writes may commit at once: one where the database takes one writer
  // at a time, more where it runs writers side by side and shares their syncs itself.
  virtual std::size_t WriteGroupsAtOnce() const { return 1; }
  // True where a read never waits for the network or for writers (a local file in WAL mode):
  // the event loops then read for themselves instead of handing the read to a worker.
  virtual bool ReadsAtOnce() const { return false; }
  // How long an operation whose connection was lost keeps trying on fresh ones (a database
  // that restarts, a primary that fails over): beyond one retry, only where that can happen.
  virtual std::chrono::milliseconds ReconnectFor() const { return std::chrono::milliseconds(0); }
};

// Opens the backend a database URL names: "sqlite:PATH" or "postgresql://..." (also
// "postgres://..."). Throws std::invalid_argument for any other form.
std::unique_ptr<StorageBackend> OpenBackend(const std::string& url);

}  // namespace storage
