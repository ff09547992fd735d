// The components asleep until a moment of the scene's clock, soonest first: a binary heap in
// which each component keeps its own slot, so one woken early leaves in logarithmic time.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;

class SleepQueue {
 public:
  // `component` must not be queued yet; it becomes due when the clock reads `until` (ticks).
  void Push(Component& component, std::int64_t until);
  void Remove(Component& component);
  // Takes out every component due at `now` and appends it to `due`.
  void TakeDue(std::int64_t now, std::vector<Component*>& due);
  void Clear();
  bool empty() const { return heap_.empty(); }
  std::size_t size() const { return heap_.size(); }

 private:
  struct Entry {
    std::int64_t until;
    Component* component;
  };
  static bool Before(const Entry& a, const Entry& b);
  void Place(std::size_t slot, Entry entry);
  void SiftUp(std::size_t slot);
  void SiftDown(std::size_t slot);
  void RemoveAt(std::size_t slot);

  std::vector<Entry> heap_;
};

}  // namespace engine
