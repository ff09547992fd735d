/*
 * After the frame's ticks, projects the target's offset position to the screen, lets Goal move
 * that point to where the element fits, and glides the element a share of the remaining way. Goal
 * keeps to the screen and the top band first and steps out of covering elements afterwards,
 * treating the point as the element's centre.
 */
#include "game/ui/CommonLerp.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace farm {

void CommonLerp::OnFirstFrame() {
  // Replaces whatever the scene file gave: the element that moves is the component's own.
  LerperTr = engine::Ref<engine::Transform>(&transform());
}

void CommonLerp::OnLateFrame() {
  // A destroyed target reads as none: nothing moves.
  engine::Transform* target = Target.get();
  if (target == nullptr || !LerperTr) return;
  const PlayerControllerPC* controller = PlayerControllerPC::pc.get();
  const engine::Camera* camera = controller != nullptr ? controller->cam() : nullptr;
  if (camera == nullptr) return;
  const engine::Vec3 screen = Goal(camera->WorldToScreen(target->position() + Offset));
  // At Speed 5 a frame of 0.02 s covers a tenth of the remaining way. The clamp makes frames
  // longer than 0.2 s land on the goal instead of shooting past it.
  const float t = engine::Clamp01(Speed * scene().delta());
  const engine::Vec3 before = LerperTr->position();
  LerperTr->SetPosition(engine::Lerp(before, screen, t));
  if (LerperTr->position() == before) TickIdle();  // at rest until the target or camera moves
}

engine::Vec3 CommonLerp::Goal(engine::Vec3 at) const {
  const auto* own = object().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = engine::Canvas::Of(object());
  if (own == nullptr || canvas == nullptr) return at;
  const engine::ScreenRect rect = own->rect();
  const engine::ScreenRect screen = canvas->rect();
  // An element larger than its room gives lo > hi, for which std::clamp is undefined, so it is
  // centred: width 120 on a screen from 0 to 100 gives lo 60, hi 40 and the result 50.
  const auto keep = [](float v, float lo, float hi) {
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
  };
  const float band =
      canvas->portrait() && keepClearTopUpright > 0 ? keepClearTopUpright : keepClearTop;
  const float top = screen.y + band * canvas->scaleFactor();
  at.x = keep(at.x, screen.x + rect.w / 2, screen.right() - rect.w / 2);
  at.y = keep(at.y, top + rect.h / 2, screen.bottom() - rect.h / 2);
  // Out of a covering element by the shorter way: up over it or to its left.
  for (const engine::Ref<engine::RectTransform>& ref : keepClearOf) {
    const engine::RectTransform* other = ref.get();
    if (other == nullptr || !other->object().activeInHierarchy()) continue;
    const engine::ScreenRect o = other->rect();
    // Rebuilt for each covering element, because an earlier one may have moved the point.
    const engine::ScreenRect own_rect{at.x - rect.w / 2, at.y - rect.h / 2, rect.w, rect.h};
    if (own_rect.Intersect(o).Empty()) continue;
    // With the right edge at 310 against a left edge at 300, and the bottom at 250 against a top
    // at 200, the ways out are 10 and 50, so the element moves 10 to the left.
    const float to_left = own_rect.right() - o.x;
    const float to_top = own_rect.bottom() - o.y;
    if (to_left <= to_top) {
      at.x -= to_left;
    } else {
      at.y -= to_top;
    }
  }
  return at;
}

}  // namespace farm
