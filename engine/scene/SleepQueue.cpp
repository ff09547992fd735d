/*
 * Keeps sleeping components in a heap by wake moment, with tickets so that a sleep can end early
 * without a search. Push issues a ticket, Cancel only records it as cancelled, and TakeDue or
 * DropCancelled discards the entry later. A component's nonzero sleep_ticket_ means it is asleep.
 */
#include "engine/scene/SleepQueue.hpp"

#include <algorithm>
#include <cassert>

#include "engine/scene/Component.hpp"

namespace engine {

void SleepQueue::Push(Component& component, std::int64_t until) {
  assert(component.sleep_ticket_ == 0);
  component.sleep_ticket_ = ++last_ticket_;
  heap_.push_back({until, component.sequence_, component.sleep_ticket_, &component});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void SleepQueue::Cancel(Component& component) {
  assert(component.sleep_ticket_ != 0);
  cancelled_.insert(component.sleep_ticket_);
  component.sleep_ticket_ = 0;
  // Entries left behind are dropped once they are most of the queue.
  if (cancelled_.size() > 64 && cancelled_.size() * 2 > heap_.size()) DropCancelled();
}

// Cancel calls this past 64 cancelled tickets that are over half the heap: 65 of 129 entries
// trigger it, 65 of 130 do not.
void SleepQueue::DropCancelled() {
  std::erase_if(heap_, [this](const Entry& e) { return cancelled_.count(e.ticket) != 0; });
  std::make_heap(heap_.begin(), heap_.end(), Later);
  cancelled_.clear();
}

void SleepQueue::TakeDue(std::int64_t now, std::vector<Component*>& due) {
  due_.clear();
  // Each pop costs the logarithm of the queue; once many are due, one pass costs less.
  const std::size_t pops_worth = heap_.size() / 16 + 1;
  while (!heap_.empty() && heap_.front().until <= now) {
    // With 160 entries at the start pops_worth is 11: eleven are popped singly, and a twelfth due
    // one makes a single partition take all the rest.
    if (due_.size() == pops_worth) {
      const auto sleeping = [now](const Entry& e) { return e.until > now; };
      const auto first_due = std::partition(heap_.begin(), heap_.end(), sleeping);
      due_.insert(due_.end(), first_due, heap_.end());
      heap_.erase(first_due, heap_.end());
      std::make_heap(heap_.begin(), heap_.end(), Later);
      break;
    }
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    due_.push_back(heap_.back());
    heap_.pop_back();
  }
  if (!cancelled_.empty()) {
    // Drops the entry and its ticket together, which keeps the sizes empty() compares in step. It
    // must precede the loop below, as a cancelled entry's component may be gone.
    std::erase_if(due_, [this](const Entry& e) { return cancelled_.erase(e.ticket) != 0; });
  }
  std::sort(due_.begin(), due_.end(),
            [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (const Entry& entry : due_) {
    entry.component->sleep_ticket_ = 0;
    due.push_back(entry.component);
  }
}

void SleepQueue::Clear() {
  for (const Entry& entry : heap_) {
    if (cancelled_.count(entry.ticket) == 0) entry.component->sleep_ticket_ = 0;
  }
  heap_.clear();
  cancelled_.clear();
}

}  // namespace engine
