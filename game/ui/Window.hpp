// Base of every interface panel that opens and closes with an animation: plays the animator's
// "Open" and "Close" triggers and announces the change on the event bus.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/Animator.hpp"

namespace farm {

class Window : public engine::Component {
 public:
  // Whether the window is shown.
  bool Opened() const { return opened_; }

  // The window's animator: every kind maps it onto its own scene-set field.
  virtual engine::Animator* animator() const = 0;
  virtual void SetAnimator(engine::Animator* value) = 0;

  // Show / hide. Opening an open window or closing a closed one does nothing. Listeners of
  // the window events still see the old Opened.
  virtual void Open();
  virtual void Close();
  // Whether the window stands over the farm and takes the player away from the plot (the
  // shop, the inventory, a dialog), rather than on it (the action ring, the placement's
  // buttons) or beside it (the bottom buttons).
  virtual bool OverTheFarm() const { return true; }

 protected:
  Window() = default;
  Window(const Window&) = default;

 private:
  void Play(const char* trigger);

  bool opened_ = false;
};

}  // namespace farm
