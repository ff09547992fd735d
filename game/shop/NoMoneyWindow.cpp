/*
 * Opens the window at onUnsuccesBuy, whichever object was refused, and closes it from its button;
 * the subscription ends when the window is destroyed.
 */
#include "game/shop/NoMoneyWindow.hpp"

#include "game/core/EventsManager.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void NoMoneyWindow::OnFirstFrame() {
  WireClick<Window>(CloseB.get(), *this, &Window::Close);
  events_.Add(EventsManager::onUnsuccesBuy, this, &NoMoneyWindow::OpenOnRefusal);
}

void NoMoneyWindow::OnDestroyed() {
  events_.Clear();
}

void NoMoneyWindow::OpenOnRefusal(Buildable* /*obj*/) {
  Open();
}

}  // namespace farm
