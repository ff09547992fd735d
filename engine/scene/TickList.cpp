/*
 * Keeps components in creation order with two bits on each: due_ says it is wanted, listed_ that
 * its pointer is still in entries_. Switching one off clears only the due bit and leaves a stale
 * entry, which Set can revive in place or Compact erases.
 */
#include "engine/scene/TickList.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

bool TickList::IsDue(const Component& component) const {
  return (component.due_ & bit_) != 0;
}

void TickList::Set(Component& component, bool due) {
  if (!due) {
    if (IsDue(component)) {
      component.due_ &= static_cast<std::uint8_t>(~bit_);
      ++stale_;
    }
    return;
  }
  if (IsDue(component)) return;
  component.due_ |= bit_;
  if ((component.listed_ & bit_) != 0) {
    --stale_;  // still in place from before
    return;
  }
  component.listed_ |= bit_;
  if (entries_.empty() || entries_.back()->sequence_ < component.sequence_) {
    entries_.push_back(&component);
    return;
  }
  const auto at = std::lower_bound(
      entries_.begin(), entries_.end(), component.sequence_,
      [](const Component* c, std::uint64_t sequence) { return c->sequence_ < sequence; });
  const auto index = static_cast<std::size_t>(at - entries_.begin());
  entries_.insert(at, &component);
  // An insertion at or before the cursor shifts the entry there one place right, so the cursor
  // follows: with cursor_ 3 and a component put at 1, that entry is now at 4.
  if (walking_ && index <= cursor_) ++cursor_;
}

void TickList::Join(const std::vector<Component*>& components) {
  // The merge below moves entries without adjusting cursor_, so no walk may be under way.
  assert(!walking_);
  const std::size_t before = entries_.size();
  for (Component* c : components) {
    if (IsDue(*c)) continue;
    c->due_ |= bit_;
    if ((c->listed_ & bit_) != 0) {
      --stale_;
      continue;
    }
    c->listed_ |= bit_;
    entries_.push_back(c);
  }
  const auto by_creation = [](const Component* a, const Component* b) {
    return a->sequence_ < b->sequence_;
  };
  const auto joined = entries_.begin() + static_cast<std::ptrdiff_t>(before);
  assert(std::is_sorted(joined, entries_.end(), by_creation));
  std::inplace_merge(entries_.begin(), joined, entries_.end(), by_creation);
}

void TickList::Compact() {
  std::erase_if(entries_, [this](Component* c) {
    if (IsDue(*c)) return false;
    // Without this, a later Set would take the erased entry for one still in place and not insert
    // it.
    c->listed_ &= static_cast<std::uint8_t>(~bit_);
    return true;
  });
  stale_ = 0;
}

void TickList::Clear() {
  for (Component* c : entries_) {
    c->listed_ &= static_cast<std::uint8_t>(~bit_);
    c->due_ &= static_cast<std::uint8_t>(~bit_);
  }
  entries_.clear();
  stale_ = 0;
}

}  // namespace engine
