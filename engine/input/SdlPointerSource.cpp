/*
 * Turns SDL mouse, touch and wheel events into one pointer sample per frame. HandleEvent keeps the
 * latest position and the ids of at most two fingers, and sends presses and releases through
 * Press, which queues real changes only. NextSample then takes at most one queued change per
 * frame, so quick taps are spread over several frames rather than lost.
 */
#include "engine/input/SdlPointerSource.hpp"

#include <SDL_mouse.h>
#include <SDL_touch.h>

namespace engine {

Vec2 SdlPointerSource::FromWindow(float x, float y) const {
  // A window size of zero gives scale 1 instead of a division by zero. With a 1280 wide window and
  // a 2560 wide frame, x = 100 becomes 200.
  const float sx = window_.x > 0 ? frame_.x / window_.x : 1.0f;
  const float sy = window_.y > 0 ? frame_.y / window_.y : 1.0f;
  return {x * sx, y * sy};
}

Vec2 SdlPointerSource::FromTouch(float x, float y) const {
  return {x * frame_.x, y * frame_.y};
}

void SdlPointerSource::Press(bool pressed, Vec2 at) {
  position_ = at;
  // Repeating the current state only moves the pointer; queuing it would use up a frame without a
  // change.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  changes_.push_back({pressed, at});
}

bool SdlPointerSource::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events SDL makes up from touches would count every touch twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return false;
      }
      Press(event.type == SDL_MOUSEBUTTONDOWN,
            FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      position_ =
          FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      return true;
    case SDL_MOUSEWHEEL: {
      const float steps = event.wheel.preciseY;
      // Adds up, as several wheel events can arrive within one frame; flipped scrolling is negated
      // so that the sign keeps one meaning.
      wheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
      return true;
    }
    case SDL_FINGERDOWN:
      // Touches SDL makes up from the mouse are dropped, since the mouse events themselves are
      // already handled above.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        Press(true, FromTouch(event.tfinger.x, event.tfinger.y));
        return true;
      }
      if (second_) return false;
      second_ = event.tfinger.fingerId;
      second_position_ = FromTouch(event.tfinger.x, event.tfinger.y);
      return true;
    case SDL_FINGERMOTION:
      if (finger_ && event.tfinger.fingerId == *finger_) {
        position_ = FromTouch(event.tfinger.x, event.tfinger.y);
        return true;
      }
      if (second_ && event.tfinger.fingerId == *second_) {
        second_position_ = FromTouch(event.tfinger.x, event.tfinger.y);
        return true;
      }
      return false;
    case SDL_FINGERUP:
      // Lifting the second finger ends only the pinch; the first finger stays pressed.
      if (second_ && event.tfinger.fingerId == *second_) {
        second_.reset();
        return true;
      }
      if (!finger_ || event.tfinger.fingerId != *finger_) return false;
      finger_.reset();
      // The pinch ends with the first finger; the second one is no pointer of its own.
      second_.reset();
      Press(false, FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    default:
      return false;
  }
}

PointerSample SdlPointerSource::NextSample() {
  PointerSample sample{pressed_, position_};
  if (!changes_.empty()) {
    // Say a press at x = 10, a drag to 30 and a release arrive together. This frame gets the press
    // at 10, because the release is still waiting; the next gets the release at 30.
    sample = changes_.front();
    changes_.pop_front();
    // With no further change waiting, the latest position counts (the drag since the press).
    if (changes_.empty()) sample.position = position_;
  }
  sample.secondPressed = second_.has_value() && sample.pressed;
  sample.secondPosition = second_position_;
  sample.wheel = wheel_;
  // Cleared once handed out, or the same turn would count again in the next frame.
  wheel_ = 0;
  return sample;
}

}  // namespace engine
