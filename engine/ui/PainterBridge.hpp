// Draws the interface with the render module's Painter, and puts the interface into a
// renderer's frame (after the sprites).
#pragma once

#include "engine/ui/UiPainter.hpp"

namespace engine {

class Painter;
class Renderer;

class PainterBridge : public UiPainter {
 public:
  explicit PainterBridge(Painter& painter) : painter_(painter) {}
  void DrawImage(const Sprite* sprite, const ScreenRect& rect, Color color,
                 const ScreenRect& clip) override;
  void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style,
                const ScreenRect& clip) override;

 private:
  Painter& painter_;
};

// Adds a draw pass that draws every canvas of the scene; returns the pass id.
std::uint64_t AddInterfaceDrawPass(Renderer& renderer);

}  // namespace engine
