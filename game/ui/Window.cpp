#include "game/ui/Window.hpp"

#include "game/core/EventsManager.hpp"

namespace farm {

void Window::Open() {
  if (opened_) return;
  EventsManager::OpenWindow(this);
  opened_ = true;
  Play("Open");
}

void Window::Close() {
  if (!opened_) return;
  EventsManager::CloseWindow(this);
  opened_ = false;
  Play("Close");
}

void Window::Play(const char* trigger) {
  // A window without an animator in the scene shows no animation; its state still changes.
  if (engine::Animator* anim = animator()) anim->SetTrigger(trigger);
}

}  // namespace farm
