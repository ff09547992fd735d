// A list of the windows open now that its owner cares about, kept from the window events: a
// window is added as it opens and dropped as it closes or leaves the scene.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class OpenWindows {
 public:
  void Opened(Window& window) {
    Closed(&window);
    windows_.emplace_back(window);
  }
  // True when `window` was in the list.
  bool Closed(const Window* window) {
    const std::size_t before = windows_.size();
    std::erase_if(windows_,
                  [window](const engine::Ref<Window>& w) { return !w || w.get() == window; });
    return windows_.size() != before;
  }
  bool empty() const {
    return std::none_of(windows_.begin(), windows_.end(),
                        [](const engine::Ref<Window>& w) { return static_cast<bool>(w); });
  }

 private:
  std::vector<engine::Ref<Window>> windows_;
};

}  // namespace farm
