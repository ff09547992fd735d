// Writes that wait at one moment share one transaction and one commit, so the service pays
// one sync to disk for all of them instead of one each; none is answered before its commit
// is on disk.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string_view>
#include <vector>

#include "server/ConnectionPool.hpp"
#include "server/StorageBackend.hpp"

namespace storage {

class GroupCommit {
 public:
  // At most `largest_group` writes go into one transaction, and at most `groups_at_once`
  // transactions are under way at a time.
  GroupCommit(ConnectionPool& pool, Quotas quotas, std::size_t groups_at_once = 1,
              std::size_t largest_group = 256);

  // Returns once the write is committed: true when it was stored, false when its user is
  // unknown or it would go over a quota. Throws StorageError when its commit failed.
  bool Write(std::string_view token_hash, std::string_view key, std::string_view value);

  // Writes waiting for a commit to begin.
  std::size_t Queued();

 private:
  struct Waiting {
    KeyWrite write;
    bool done = false;
    std::exception_ptr error;
    // Each writer is woken on its own: when its group is committed, or when it is first in
    // line and there is room to commit the next group.
    std::condition_variable wake;
  };

  // Commits the writes queued so far (up to the largest group), without the lock held.
  void CommitGroup(std::unique_lock<std::mutex>& lock);

  ConnectionPool& pool_;
  const Quotas quotas_;
  const std::size_t groups_at_once_;
  const std::size_t largest_group_;
  std::mutex mutex_;
  std::vector<Waiting*> queue_;
  // Groups under way; a writer that finds room for one more commits the next group.
  std::size_t committing_ = 0;
};

}  // namespace storage
