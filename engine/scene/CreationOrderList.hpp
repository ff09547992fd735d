// Components in creation order, any of which can leave at the cost of a binary search rather
// than a walk over all of them: a leaving one is found by its creation number and its place
// stays empty until the list is read again (or half of it is empty).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class CreationOrderList {
 public:
  // `sequence`: the component's creation number, above every one already listed.
  void Add(T* item, std::uint64_t sequence) {
    items_.push_back(item);
    sequences_.push_back(sequence);
  }
  // Forgets the item of creation number `sequence`, if it is listed.
  void Remove(std::uint64_t sequence) {
    const auto at = std::lower_bound(sequences_.begin(), sequences_.end(), sequence);
    if (at == sequences_.end() || *at != sequence) return;
    T*& item = items_[static_cast<std::size_t>(at - sequences_.begin())];
    if (item == nullptr) return;
    item = nullptr;
    if (++holes_ * 2 > items_.size()) Compact();
  }
  // Every listed item, in creation order.
  const std::vector<T*>& items() const {
    if (holes_ > 0) Compact();
    return items_;
  }
  void Clear() {
    items_.clear();
    sequences_.clear();
    holes_ = 0;
  }

 private:
  void Compact() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == nullptr) continue;
      items_[kept] = items_[i];
      sequences_[kept] = sequences_[i];
      ++kept;
    }
    items_.resize(kept);
    sequences_.resize(kept);
    holes_ = 0;
  }

  mutable std::vector<T*> items_;
  mutable std::vector<std::uint64_t> sequences_;
  mutable std::size_t holes_ = 0;
};

}  // namespace engine
