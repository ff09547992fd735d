// A pointer driven by a script: per-frame states queued in advance, one taken each frame. With
// the queue empty the pointer stays as the last state left it.
#pragma once

#include <deque>

#include "engine/input/PointerSource.hpp"

namespace engine {

class ScriptedPointerSource final : public PointerSource {
 public:
  void Push(PointerSample sample) { queue_.push_back(sample); }
  void Push(bool pressed, Vec2 position) { Push(PointerSample{pressed, position}); }
  // No queued state is waiting.
  bool Idle() const { return queue_.empty(); }
  std::size_t Pending() const { return queue_.size(); }
  // The last state handed out (or about to be held, when idle).
  PointerSample Current() const { return current_; }

 protected:
  PointerSample NextSample() override {
    if (!queue_.empty()) {
      current_ = queue_.front();
      queue_.pop_front();
    }
    PointerSample sample = current_;
    // A wheel turn happens in its own frame only.
    current_.wheel = 0;
    return sample;
  }
  bool SampleWaiting() const override { return !queue_.empty(); }

 private:
  std::deque<PointerSample> queue_;
  PointerSample current_;
};

}  // namespace engine
