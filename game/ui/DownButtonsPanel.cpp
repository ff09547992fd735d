#include "game/ui/DownButtonsPanel.hpp"

#include "engine/scene/SceneObject.hpp"
#include "game/core/EventsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void DownButtonsPanel::OnFirstFrame() {
  WireClick(OpenB.get(), *this, &DownButtonsPanel::Open);
  WireClick(CloseB.get(), *this, &DownButtonsPanel::Close);
  // Opening the shop folds the panel away.
  events_.Add(EventsManager::onOpenShop, this, &DownButtonsPanel::OnOpenShop);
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
  Close();
}

void DownButtonsPanel::ShowButtons(bool open_visible) {
  if (OpenB) OpenB->object().SetActive(open_visible);
  if (CloseB) CloseB->object().SetActive(!open_visible);
}

}  // namespace farm
