/*
 * Decides whether the interface must be drawn again by comparing first the whole draw list, then
 * only the commands that show, with the previous ones.
 */
#include "engine/ui/InterfaceLayer.hpp"

#include <memory>

#include "engine/render/Painter.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

bool InterfaceLayer::Prepare(Scene& scene, Painter& painter) {
  if (widgets_found_ != &scene) {
    widgets_.Collect(scene);
    widgets_found_ = &scene;
  }
  // The two lists swap roles, so the previous frame's list stays intact for the comparison.
  current_ = 1 - current_;
  UiDrawList& list = lists_[current_];
  list.Clear();
  widgets_.Draw(scene, list);
  const Vec2 screen = painter.screenSize();
  if (list == lists_[1 - current_] && screen == screen_) return false;
  screen_ = screen;
  VisibleCommands(list, screen, painter, visible_, opaque_);
  bool same = visible_.size() == drawn_.size();
  for (std::size_t i = 0; same && i < visible_.size(); ++i) same = list[visible_[i]] == drawn_[i];
  if (same) return false;
  // Commands are copied, because indexes would refer to a list that is cleared and refilled later.
  drawn_.resize(visible_.size());
  for (std::size_t i = 0; i < visible_.size(); ++i) drawn_[i] = list[visible_[i]];
  return true;
}

void InterfaceLayer::Draw(Scene&, Painter& painter) {
  for (const UiDrawCommand& command : drawn_) Replay(command, painter);
}

std::uint64_t AddInterfaceDrawPass(Renderer& renderer) {
  return renderer.AddLayer(std::make_unique<InterfaceLayer>());
}

}  // namespace engine
