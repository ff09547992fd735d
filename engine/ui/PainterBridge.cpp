/*
 * Forwards UiPainter calls to a Painter, pushing the clip before each drawing and popping it
 * afterwards so that it cannot affect the next widget.
 */
#include "engine/ui/PainterBridge.hpp"

#include "engine/render/Painter.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasDrawing.hpp"

namespace engine {

void PainterBridge::DrawImage(const Sprite* sprite, const ScreenRect& rect, Color color,
                              const ScreenRect& clip) {
  painter_.PushClip(clip);
  if (sprite != nullptr) {
    painter_.DrawSprite(*sprite, rect, color);
  } else {
    painter_.FillRect(rect, color);
  }
  painter_.PopClip();
}

void PainterBridge::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style,
                             const ScreenRect& clip) {
  painter_.PushClip(clip);
  painter_.DrawText(utf8, box, style);
  painter_.PopClip();
}

std::uint64_t AddInterfaceDrawPass(Renderer& renderer) {
  return renderer.AddDrawPass([](Scene& scene, Painter& painter) {
    // The bridge holds a reference to this call's painter, so it is made anew and ends with the
    // call. DrawCanvases likewise collects the widgets each time.
    PainterBridge bridge(painter);
    DrawCanvases(scene, bridge);
  });
}

}  // namespace engine
