/*
 * Connects the window to its buttons and the event bus at the first frame; any item use closes it,
 * whoever sent the event.
 */
#include "game/inventory/WaregouseWindow.hpp"

#include "game/core/EventsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void WaregouseWindow::OnFirstFrame() {
  events_.Add(EventsManager::UseItemHandler, this, &WaregouseWindow::CloseOnUse);
  WireClick(CloseB.get(), *this, &WaregouseWindow::CloseWindow);
  WireClick(OpenB.get(), *this, &WaregouseWindow::OpenWindow);
}

void WaregouseWindow::CloseOnUse(engine::Component* /*sender*/, Item* /*item*/) {
  Close();
}

}  // namespace farm
