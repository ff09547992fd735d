// The pointer from SDL: the left mouse button or the first finger on a touch screen, a second
// finger for pinching and the mouse wheel (a trackpad's pinch in a browser comes as one). The
// program feeds it every SDL event it polls; a press and a release that both arrive between two
// frames still give one frame down and the next frame up.
#pragma once

#include <SDL_events.h>

#include <deque>
#include <optional>

#include "engine/input/PointerSource.hpp"

namespace engine {

class SdlPointerSource final : public PointerSource {
 public:
  // The window's size in SDL's window coordinates and the frame's in pixels (they differ on
  // high-density screens): mouse positions are scaled from the one to the other, touch
  // positions (normalised by SDL) are multiplied by the frame size.
  void SetSizes(Vec2 window, Vec2 frame) {
    window_ = window;
    frame_ = frame;
  }
  // Takes the event if it concerns the primary pointer; true when it did.
  bool HandleEvent(const SDL_Event& event);

  bool Held() const { return pressed_; }
  Vec2 Position() const { return position_; }

 protected:
  PointerSample NextSample() override;

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;
  void Press(bool pressed, Vec2 at);

  Vec2 window_{1280, 720};
  Vec2 frame_{1280, 720};
  bool pressed_ = false;
  Vec2 position_{};
  std::optional<SDL_FingerID> finger_;
  std::optional<SDL_FingerID> second_;
  Vec2 second_position_{};
  // Wheel steps since the last frame.
  float wheel_ = 0;
  // Button changes not yet handed to a frame, oldest first.
  std::deque<PointerSample> changes_;
};

}  // namespace engine
