// The components asleep until a moment of the scene's clock, soonest first. A sleep that ends
// early leaves its entry behind, marked by its ticket, so that neither ending it nor taking out
// the due ones touches any component but those that wake.
#pragma once

#include <cstdint>
#include <limits>
#include <unordered_set>
#include <vector>

namespace engine {

class Component;

class SleepQueue {
 public:
  // `component` must be awake; it becomes due when the clock reads `until` (ticks).
  void Push(Component& component, std::int64_t until);
  // Ends the sleep of `component` (asleep) before its moment.
  void Cancel(Component& component);
  // Takes out every component due at `now`, awake from here, and appends them to `due` in
  // creation order.
  void TakeDue(std::int64_t now, std::vector<Component*>& due);
  void Clear();
  bool empty() const { return heap_.size() == cancelled_.size(); }
  // The soonest moment a sleeper may wake (an entry whose sleep ended early may still stand
  // for it); INT64_MAX when nobody sleeps.
  std::int64_t Earliest() const {
    return heap_.empty() ? std::numeric_limits<std::int64_t>::max() : heap_.front().until;
  }

 private:
  struct Entry {
    std::int64_t until;
    std::uint64_t order;  // the component's creation number
    std::uint64_t ticket;
    Component* component;
  };
  // Heap order: the soonest on top, equal moments in creation order.
  static bool Later(const Entry& a, const Entry& b) {
    return a.until != b.until ? a.until > b.until : a.order > b.order;
  }
  void DropCancelled();

  std::vector<Entry> heap_;
  // Tickets of entries whose sleep ended early; their components may be gone.
  std::unordered_set<std::uint64_t> cancelled_;
  std::uint64_t last_ticket_ = 0;
  std::vector<Entry> due_;
};

}  // namespace engine
