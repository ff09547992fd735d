// Writes that wait at one moment share one transaction and one commit.
#include "server/GroupCommit.hpp"

#include <algorithm>
#include <tuple>

namespace storage {

GroupCommit::GroupCommit(ConnectionPool& pool, Quotas quotas, std::size_t groups_at_once,
                         std::size_t largest_group)
    : pool_(pool),
      quotas_(quotas),
      groups_at_once_(std::max<std::size_t>(1, groups_at_once)),
      largest_group_(std::max<std::size_t>(1, largest_group)) {}

bool GroupCommit::Write(std::string_view token_hash, std::string_view key, std::string_view value) {
  Waiting waiting{{token_hash, key, value}, false, nullptr, {}};
  std::unique_lock lock(mutex_);
  queue_.push_back(&waiting);
  // While a group commits, the writes that arrive gather for the next one. A writer that
  // finds room for another commit commits the group, its own write among them or not.
  while (!waiting.done) {
    if (committing_ >= groups_at_once_ || queue_.empty()) {
      waiting.wake.wait(lock);
    } else {
      CommitGroup(lock);
    }
  }
  if (waiting.error) std::rethrow_exception(waiting.error);
  return waiting.write.written;
}

std::size_t GroupCommit::Queued() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void GroupCommit::CommitGroup(std::unique_lock<std::mutex>& lock) {
  ++committing_;
  const std::size_t count = std::min(queue_.size(), largest_group_);
  std::vector<Waiting*> group(queue_.begin(), queue_.begin() + static_cast<long>(count));
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
  lock.unlock();

  // Every group takes its rows in the same order (and the writes to one key keep theirs),
  // so groups committing side by side wait for each other at most, never in a circle.
  std::stable_sort(group.begin(), group.end(), [](const Waiting* a, const Waiting* b) {
    return std::tie(a->write.token_hash, a->write.key) <
           std::tie(b->write.token_hash, b->write.key);
  });
  std::vector<KeyWrite> writes;
  writes.reserve(group.size());
  for (const Waiting* waiting : group) writes.push_back(waiting->write);
  std::exception_ptr error;
  try {
    pool_.Run([&](StorageConnection& db) { db.WriteValues(writes, quotas_); });
  } catch (...) {
    error = std::current_exception();
  }

  lock.lock();
  for (std::size_t i = 0; i < group.size(); ++i) {
    group[i]->write.written = writes[i].written;
    group[i]->error = error;
    group[i]->done = true;
    group[i]->wake.notify_one();
  }
  --committing_;
  if (!queue_.empty()) queue_.front()->wake.notify_one();
}

}  // namespace storage
