// Writes that wait at one moment share one transaction and one commit, so the service pays
// one sync to disk for all of them instead of one each; none is answered before its commit
// is on disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/ConnectionPool.hpp"
#include "server/StorageBackend.hpp"

namespace storage {

class GroupCommit {
 public:
  // Told once a write's commit is on disk, on a thread of the group commit: `written` false
  // when its user is unknown or it would go over a quota. `error` is set (and `written`
  // false) when its commit failed. It must not wait for anything: the next group waits.
  using Done = std::function<void(bool written, std::exception_ptr error)>;

  // At most `largest_group` writes go into one transaction, and `groups_at_once`
  // transactions may be under way at a time, each committed by a thread of its own.
  GroupCommit(ConnectionPool& pool, Quotas quotas, std::size_t groups_at_once = 1,
              std::size_t largest_group = 256);
  // Commits the writes still waiting, tells them, then stops.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // Queues the write and returns at once: the caller's thread never waits for the disk.
  void Submit(std::string token_hash, std::string key, std::string value, Done done);

  // Returns once the write is committed: true when it was stored, false when its user is
  // unknown or it would go over a quota. Throws StorageError when its commit failed.
  bool Write(std::string_view token_hash, std::string_view key, std::string_view value);

  // Writes waiting for a commit to begin.
  std::size_t Queued();

 private:
  struct Waiting {
    std::string token_hash;
    std::string key;
    std::string value;
    Done done;
  };

  void Commit();
  void CommitGroup(std::vector<Waiting>& group);

  ConnectionPool& pool_;
  const Quotas quotas_;
  const std::size_t largest_group_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Waiting> queue_;
  bool stopping_ = false;
  // While one group commits, the writes that arrive gather for the next.
  std::vector<std::thread> committers_;
};

}  // namespace storage
