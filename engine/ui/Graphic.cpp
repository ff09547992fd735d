/*
 * Gives the drawing widgets their rectangle and a default shadow built from two calls to the
 * subclass's Draw.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ScreenRect Graphic::rect() const {
  if (const RectTransform* rt = object().GetComponent<RectTransform>()) return rt->rect();
  const Vec3 at = transform().position();
  return {at.x, at.y, 0, 0};
}

void Graphic::DrawShadowed(UiPainter& painter, const ScreenRect& rect, Color color, Color shade,
                           Vec2 offset, float canvas_scale, const ScreenRect& clip) const {
  const ScreenRect below{rect.x + offset.x, rect.y + offset.y, rect.w, rect.h};
  // The shadow goes first so that the widget covers it; both are cut by the same clip.
  Draw(painter, below, shade, canvas_scale, clip);
  Draw(painter, rect, color, canvas_scale, clip);
}

}  // namespace engine
