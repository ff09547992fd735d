#include "engine/scene/SleepQueue.hpp"

#include <cassert>

#include "engine/scene/Component.hpp"

namespace engine {

bool SleepQueue::Before(const Entry& a, const Entry& b) {
  // Equal moments keep creation order, so a run repeats exactly.
  if (a.until != b.until) return a.until < b.until;
  return a.component->sequence_ < b.component->sequence_;
}

void SleepQueue::Place(std::size_t slot, Entry entry) {
  entry.component->sleep_slot_ = static_cast<std::uint32_t>(slot);
  heap_[slot] = entry;
}

void SleepQueue::SiftUp(std::size_t slot) {
  const Entry moving = heap_[slot];
  while (slot > 0) {
    const std::size_t parent = (slot - 1) / 2;
    if (!Before(moving, heap_[parent])) break;
    Place(slot, heap_[parent]);
    slot = parent;
  }
  Place(slot, moving);
}

void SleepQueue::SiftDown(std::size_t slot) {
  const Entry moving = heap_[slot];
  const std::size_t count = heap_.size();
  for (;;) {
    std::size_t child = 2 * slot + 1;
    if (child >= count) break;
    if (child + 1 < count && Before(heap_[child + 1], heap_[child])) ++child;
    if (!Before(heap_[child], moving)) break;
    Place(slot, heap_[child]);
    slot = child;
  }
  Place(slot, moving);
}

void SleepQueue::Push(Component& component, std::int64_t until) {
  assert(component.sleep_slot_ == Component::kNotAsleep);
  heap_.push_back({until, &component});
  SiftUp(heap_.size() - 1);
}

void SleepQueue::RemoveAt(std::size_t slot) {
  heap_[slot].component->sleep_slot_ = Component::kNotAsleep;
  const Entry last = heap_.back();
  heap_.pop_back();
  if (slot == heap_.size()) return;
  Place(slot, last);
  SiftUp(slot);
  SiftDown(heap_[slot].component->sleep_slot_);
}

void SleepQueue::Remove(Component& component) {
  if (component.sleep_slot_ == Component::kNotAsleep) return;
  assert(component.sleep_slot_ < heap_.size() &&
         heap_[component.sleep_slot_].component == &component);
  RemoveAt(component.sleep_slot_);
}

void SleepQueue::TakeDue(std::int64_t now, std::vector<Component*>& due) {
  while (!heap_.empty() && heap_.front().until <= now) {
    due.push_back(heap_.front().component);
    RemoveAt(0);
  }
}

void SleepQueue::Clear() {
  for (const Entry& e : heap_) e.component->sleep_slot_ = Component::kNotAsleep;
  heap_.clear();
}

}  // namespace engine
