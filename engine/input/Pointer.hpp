// The primary pointer (left mouse button or first touch): went down, held and went up in this
// frame, and its screen position in pixels (origin top left). Beside it, a second touch (held
// and where, for a pinch) and the mouse wheel's turn in this frame. Fed by a PointerSource.
#pragma once

#include "engine/scene/Vector.hpp"

namespace engine {

class Pointer {
 public:
  bool WentDown() const { return went_down_; }
  bool Held() const { return held_; }
  bool WentUp() const { return went_up_; }
  Vec2 ScreenPosition() const { return position_; }

  // A second finger is down (only while the first one is).
  bool SecondHeld() const { return second_held_; }
  Vec2 SecondPosition() const { return second_position_; }
  // Wheel steps turned in this frame: positive away from the player (nearer), negative toward.
  float Wheel() const { return wheel_; }

  // Called by a source once per frame, before the frame's pointer step.
  void Update(bool pressed, Vec2 position) {
    went_down_ = pressed && !held_;
    went_up_ = !pressed && held_;
    held_ = pressed;
    position_ = position;
    second_held_ = false;
    wheel_ = 0;
  }
  // The second touch and the wheel of the same frame, after Update.
  void UpdateSecond(bool held, Vec2 position) {
    second_held_ = held && held_;
    second_position_ = position;
  }
  void UpdateWheel(float steps) { wheel_ = steps; }

 private:
  bool went_down_ = false;
  bool held_ = false;
  bool went_up_ = false;
  Vec2 position_{};
  bool second_held_ = false;
  Vec2 second_position_{};
  float wheel_ = 0;
};

}  // namespace engine
