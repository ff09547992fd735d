// The primary pointer (left mouse button or first touch): went down, held and went up in this
// frame, and its screen position in pixels (origin top left). Fed by a PointerSource.
#pragma once

#include "engine/scene/Vector.hpp"

namespace engine {

class Pointer {
 public:
  bool WentDown() const { return went_down_; }
  bool Held() const { return held_; }
  bool WentUp() const { return went_up_; }
  Vec2 ScreenPosition() const { return position_; }

  // Called by a source once per frame, before the frame's pointer step.
  void Update(bool pressed, Vec2 position) {
    went_down_ = pressed && !held_;
    went_up_ = !pressed && held_;
    held_ = pressed;
    position_ = position;
  }

 private:
  bool went_down_ = false;
  bool held_ = false;
  bool went_up_ = false;
  Vec2 position_{};
};

}  // namespace engine
