// Writes that wait at one moment share one transaction and one commit.
#include "server/GroupCommit.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <new>
#include <tuple>

namespace storage {

GroupCommit::GroupCommit(ConnectionPool& pool, Quotas quotas, std::size_t groups_at_once,
                         std::size_t largest_group)
    : pool_(pool), quotas_(quotas), largest_group_(std::max<std::size_t>(1, largest_group)) {
  const std::size_t committers = std::max<std::size_t>(1, groups_at_once);
  committers_.reserve(committers);
  for (std::size_t i = 0; i < committers; ++i) committers_.emplace_back([this] { Commit(); });
}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& committer : committers_) committer.join();
}

void GroupCommit::Submit(std::string token_hash, std::string key, std::string value, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(token_hash), std::move(key), std::move(value), std::move(done)});
  }
  queued_.notify_one();
}

bool GroupCommit::Write(std::string_view token_hash, std::string_view key, std::string_view value) {
  std::promise<bool> outcome;
  Submit(std::string(token_hash), std::string(key), std::string(value),
         [&outcome](bool written, std::exception_ptr error) {
           if (error) {
             outcome.set_exception(error);
           } else {
             outcome.set_value(written);
           }
         });
  return outcome.get_future().get();
}

std::size_t GroupCommit::Queued() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void GroupCommit::Commit() {
  std::vector<Waiting> group;
  // Made once, so that taking a group needs no memory (the writes wait in the queue until
  // it can be made).
  while (group.capacity() < largest_group_) {
    try {
      group.reserve(largest_group_);
    } catch (const std::bad_alloc&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Stopping still commits what was queued: every write is told how it ended.
      if (queue_.empty()) return;
      const std::size_t count = std::min(queue_.size(), largest_group_);
      group.assign(std::make_move_iterator(queue_.begin()),
                   std::make_move_iterator(queue_.begin() + static_cast<long>(count)));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
    }
    CommitGroup(group);
    group.clear();
  }
}

void GroupCommit::CommitGroup(std::vector<Waiting>& group) {
  // Every group takes its rows in the same order (and the writes to one key keep theirs),
  // so groups committing side by side wait for each other at most, never in a circle.
  std::stable_sort(group.begin(), group.end(), [](const Waiting& a, const Waiting& b) {
    return std::tie(a.token_hash, a.key) < std::tie(b.token_hash, b.key);
  });
  std::vector<KeyWrite> writes;
  std::exception_ptr error;
  try {
    writes.reserve(group.size());
    for (const Waiting& waiting : group)
      writes.push_back({waiting.token_hash, waiting.key, waiting.value});
    pool_.Run([&](StorageConnection& db) { db.WriteValues(writes, quotas_); });
  } catch (...) {
    // Out of memory included: the group fails as a whole, and every write is told.
    error = std::current_exception();
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    try {
      group[i].done(!error && writes[i].written, error);
    } catch (...) {
      // A write's own answer could not be made; the others still get theirs.
    }
  }
}

}  // namespace storage
