/*
 * Keeps the panel and its two buttons in step with the windows that stand over the farm. Window
 * events pass through FoldsFor and update over_; the first window folds the panel, and the closing
 * that empties over_ restores it. Open and Close both set the buttons through ShowButtons, so
 * anything that hides the unfold button has to run after them.
 */
#include "game/ui/DownButtonsPanel.hpp"

#include <algorithm>

#include "engine/scene/SceneObject.hpp"
#include "game/core/EventsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void DownButtonsPanel::OnFirstFrame() {
  WireClick(OpenB.get(), *this, &DownButtonsPanel::Open);
  WireClick(CloseB.get(), *this, &DownButtonsPanel::Close);
  // Opening the shop folds the panel away.
  events_.Add(EventsManager::onOpenShop, this, &DownButtonsPanel::OnOpenShop);
  events_.Add(EventsManager::OpenWindowHandler, this, &DownButtonsPanel::OnOpenWindow);
  events_.Add(EventsManager::CloseWindowHandler, this, &DownButtonsPanel::OnCloseWindow);
  if (openAtStart) Open();
}

void DownButtonsPanel::OnDestroyed() {
  events_.Clear();
}

void DownButtonsPanel::Open() {
  Window::Open();
  ShowButtons(false);
}

void DownButtonsPanel::Close() {
  Window::Close();
  ShowButtons(true);
}

void DownButtonsPanel::OnOpenShop() {
  // Close makes the unfold button visible again, so the hiding must come second.
  Close();
  HideOverWindows();
}

// Not even the button that unfolds the panel is live over a window.
void DownButtonsPanel::HideOverWindows() {
  if (!over_.empty() && OpenB) OpenB->object().SetActive(false);
}

bool DownButtonsPanel::FoldsFor(const Window* window) const {
  return window != nullptr && window != this && window->OverTheFarm();
}

void DownButtonsPanel::OnOpenWindow(Window* window) {
  if (!FoldsFor(window)) return;
  over_.Closed(window);
  // Read before Close folds the panel, and only while no other window is listed: a second window
  // would find the panel already folded and overwrite the note with false.
  if (over_.empty()) reopen_ = Opened();
  over_.Opened(*window);
  Close();
  HideOverWindows();
}

void DownButtonsPanel::OnCloseWindow(Window* window) {
  if (!FoldsFor(window)) return;
  over_.Closed(window);
  if (!over_.empty()) return;
  if (reopen_) {
    reopen_ = false;
    Open();
  } else {
    // The panel was folded before the windows came and stays so, but its unfold button, hidden by
    // HideOverWindows, has to return.
    ShowButtons(true);
  }
}

void DownButtonsPanel::ShowButtons(bool open_visible) {
  if (OpenB) OpenB->object().SetActive(open_visible);
  if (CloseB) CloseB->object().SetActive(!open_visible);
}

}  // namespace farm
