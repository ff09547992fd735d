#include "engine/ui/Graphic.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

ScreenRect Graphic::rect() const {
  if (const RectTransform* rt = object().GetComponent<RectTransform>()) return rt->rect();
  const Vec3 at = transform().position();
  return {at.x, at.y, 0, 0};
}

}  // namespace engine
