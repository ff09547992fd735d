/*
 * Connects the window's two buttons to the operations inherited from Window.
 */
#include "game/tasks/TasksWindow.hpp"

#include "game/ui/ClickWiring.hpp"

namespace farm {

void TasksWindow::OnFirstFrame() {
  // Window is spelled out because *this would deduce TasksWindow and the member pointer Window,
  // which conflict.
  WireClick<Window>(CloseB.get(), *this, &Window::Close);
  WireClick<Window>(OpenB.get(), *this, &Window::Open);
}

}  // namespace farm
