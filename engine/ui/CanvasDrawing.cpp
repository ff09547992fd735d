#include "engine/ui/CanvasDrawing.hpp"

#include <unordered_map>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/UiPainter.hpp"
#include "engine/ui/WidgetList.hpp"

namespace engine {

namespace {

std::unordered_map<const Graphic*, Color> ButtonTints(const Scene& scene) {
  std::unordered_map<const Graphic*, Color> tints;
  for (Component* c : scene.components()) {
    const auto* button = dynamic_cast<const Button*>(c);
    if (button == nullptr || !button->enabled() || !button->Created()) continue;
    if (const Graphic* target = button->target()) tints[target] = button->currentTint();
  }
  return tints;
}

}  // namespace

void DrawCanvases(const Scene& scene, UiPainter& painter) {
  Canvas::SyncScreens(scene);
  const auto tints = ButtonTints(scene);
  for (const WidgetEntry& entry : CollectWidgets(scene)) {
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
