#include "engine/ui/CanvasDrawing.hpp"

#include <unordered_map>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/UiPainter.hpp"
#include "engine/ui/WidgetList.hpp"

namespace engine {

namespace {

std::unordered_map<const Graphic*, Color> ButtonTints(const std::vector<Canvas*>& canvases) {
  std::unordered_map<const Graphic*, Color> tints;
  ForEachInCanvases<Button>(canvases, [&](const Button& button) {
    if (const Graphic* target = button.target()) tints[target] = button.currentTint();
  });
  return tints;
}

}  // namespace

void DrawCanvases(const Scene& scene, UiPainter& painter) {
  // One walk of the scene finds the canvases for everything below.
  const std::vector<Canvas*> canvases = Canvas::InDrawingOrder(scene);
  if (const Camera* camera = Camera::Main(scene)) {
    for (Canvas* canvas : canvases) canvas->SetScreenSize(camera->screenSize());
  }
  const auto tints = ButtonTints(canvases);
  for (const WidgetEntry& entry : CollectWidgets(canvases)) {
    if (entry.clip.Empty()) continue;
    Color color = entry.graphic->color;
    if (auto it = tints.find(entry.graphic); it != tints.end()) color = Multiply(color, it->second);
    color.a *= entry.opacity;
    if (color.a <= 0) continue;
    const float scale = entry.canvas->scaleFactor();
    if (const Shadow* shadow = entry.graphic->object().GetComponent<Shadow>();
        shadow != nullptr && shadow->enabled()) {
      Color shade = shadow->effectColor;
      shade.a *= color.a;
      const Vec2 d = shadow->effectDistance * scale;
      const ScreenRect below{entry.rect.x + d.x, entry.rect.y + d.y, entry.rect.w, entry.rect.h};
      entry.graphic->Draw(painter, below, shade, scale, entry.clip);
    }
    entry.graphic->Draw(painter, entry.rect, color, scale, entry.clip);
  }
}

}  // namespace engine
