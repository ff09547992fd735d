#include "engine/input/SdlPointerSource.hpp"

#include <SDL_mouse.h>
#include <SDL_touch.h>

namespace engine {

Vec2 SdlPointerSource::FromWindow(float x, float y) const {
  const float sx = window_.x > 0 ? frame_.x / window_.x : 1.0f;
  const float sy = window_.y > 0 ? frame_.y / window_.y : 1.0f;
  return {x * sx, y * sy};
}

Vec2 SdlPointerSource::FromTouch(float x, float y) const {
  return {x * frame_.x, y * frame_.y};
}

void SdlPointerSource::Press(bool pressed, Vec2 at) {
  position_ = at;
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
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_.has_value()) return false;
      finger_ = event.tfinger.fingerId;
      Press(true, FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (!finger_ || event.tfinger.fingerId != *finger_) return false;
      position_ = FromTouch(event.tfinger.x, event.tfinger.y);
      return true;
    case SDL_FINGERUP:
      if (!finger_ || event.tfinger.fingerId != *finger_) return false;
      finger_.reset();
      Press(false, FromTouch(event.tfinger.x, event.tfinger.y));
      return true;
    default:
      return false;
  }
}

PointerSample SdlPointerSource::NextSample() {
  if (changes_.empty()) return {pressed_, position_};
  PointerSample change = changes_.front();
  changes_.pop_front();
  // With no further change waiting, the latest position counts (the drag since the press).
  if (changes_.empty()) change.position = position_;
  return change;
}

}  // namespace engine
