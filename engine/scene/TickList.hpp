// The components due for one of the frame's hooks (first frame, frame tick, late tick), kept in
// creation order as they become due or stop being due, so a frame step visits only those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

class TickList {
 public:
  // `slot` picks the component's membership bit for this list (0, 1 or 2).
  explicit TickList(unsigned slot) : bit_(static_cast<std::uint8_t>(1u << slot)) {}

  // Makes `component` due or not due. Safe during a walk: one that becomes due behind the
  // component being visited waits for the next walk; one ahead of it is visited in this walk.
  void Set(Component& component, bool due);

  // Makes every one of `components` (in creation order) due at once, outside a walk: one merge,
  // however many.
  void Join(const std::vector<Component*>& components);

  // Calls `visit` on every due component with a creation number up to `last`, in creation
  // order; components that become due ahead of the walk's position are visited too.
  template <class Visit>
  void Walk(std::uint64_t last, Visit visit);

  // Drops the entries that stopped being due (call before such components are freed).
  void DropStale() {
    if (stale_ > 0 && !walking_) Compact();
  }
  // No component is due.
  bool empty() const { return entries_.size() == stale_; }
  // Forgets every component (the scene is going away).
  void Clear();

 private:
  bool IsDue(const Component& component) const;
  void Compact();
  // The walk's loop, kept out of line with nothing to clean up around the hooks' calls: in the
  // page a call made where an exception must run a destructor goes out through a JavaScript
  // trampoline and back, and a frame makes one for every ticking component. The walk's guard
  // around this one call does the cleaning up.
  template <class Visit>
  [[gnu::noinline]] void VisitDue(std::uint64_t last, Visit& visit);

  std::uint8_t bit_;
  std::vector<Component*> entries_;  // creation order; stale entries wait for Compact
  std::size_t stale_ = 0;
  std::size_t cursor_ = 0;
  bool walking_ = false;
};

template <class Visit>
void TickList::Walk(std::uint64_t last, Visit visit) {
  // Ends the walk however it ends (a hook may throw), so stale entries are still dropped.
  struct Walking {
    TickList& list;
    explicit Walking(TickList& l) : list(l) { list.walking_ = true; }
    ~Walking() {
      list.walking_ = false;
      list.DropStale();
    }
  } walking(*this);
  VisitDue(last, visit);
}

template <class Visit>
void TickList::VisitDue(std::uint64_t last, Visit& visit) {
  // The list may grow while hooks run: read its size afresh at every step.
  for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
    Component* component = entries_[cursor_];
    if (component->sequence_ > last) break;
    if (IsDue(*component)) visit(*component);
  }
}

}  // namespace engine
