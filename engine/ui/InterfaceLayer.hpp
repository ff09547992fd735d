// The interface as a layer of the renderer: each frame it lists what the canvases draw (into a
// UiDrawList), keeps what shows (see VisibleCommands) and compares it with what it drew last,
// so an interface that did not change costs a frame a look at its widgets' fields and nothing
// of the drawing. The widgets themselves are found again only when the scene reports a change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawLayer.hpp"
#include "engine/ui/CanvasDrawing.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine {

class Renderer;

class InterfaceLayer : public DrawLayer {
 public:
  bool Prepare(Scene& scene, Painter& painter) override;
  void Draw(Scene& scene, Painter& painter) override;
  void SceneChanged() override { widgets_found_ = nullptr; }

  // What the last prepared frame draws, in order.
  const std::vector<UiDrawCommand>& drawn() const { return drawn_; }

 private:
  // The canvases' widgets as found in this scene, until it reports a change.
  CanvasWidgets widgets_;
  const Scene* widgets_found_ = nullptr;
  // This frame's list and the last one's: a list like the last one shows what it showed.
  UiDrawList lists_[2];
  int current_ = 0;
  Vec2 screen_{};
  std::vector<std::size_t> visible_;
  std::vector<UiDrawCommand> drawn_;
};

// Adds the layer that draws every canvas of the scene to `renderer`; returns its id.
std::uint64_t AddInterfaceDrawPass(Renderer& renderer);

}  // namespace engine
