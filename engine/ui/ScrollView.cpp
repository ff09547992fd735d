/*
 * Scrolling works by moving the content's Transform. ScrollBy and SetContent place the content
 * first and then call KeepInBounds, which measures content and viewport in screen pixels and
 * shifts the content by what Correction returns on the enabled axes. Without a content these calls
 * move nothing.
 */
#include "engine/ui/ScrollView.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

// How far the content must move on one axis to stay in bounds.
float Correction(float content_start, float content_size, float view_start, float view_size) {
  // Content that fits is pinned to the view's start. For content 300 long in a view from 100 to
  // 300, a start of 120 gives -20, and a start of -150 ends at 150 and gives 150.
  if (content_size <= view_size) return view_start - content_start;
  if (content_start > view_start) return view_start - content_start;
  const float content_end = content_start + content_size;
  const float view_end = view_start + view_size;
  if (content_end < view_end) return view_end - content_end;
  return 0;
}

}  // namespace

RectTransform* ScrollView::viewportTransform() const {
  if (RectTransform* set = viewport.get()) return set;
  return object().GetComponent<RectTransform>();
}

ScreenRect ScrollView::viewportRect() const {
  const RectTransform* view = viewportTransform();
  return view != nullptr ? view->rect() : ScreenRect{};
}

Vec2 ScrollView::contentOffset() const {
  const RectTransform* c = content.get();
  if (c == nullptr) return {};
  const ScreenRect cr = c->rect();
  const ScreenRect vr = viewportRect();
  return {cr.x - vr.x, cr.y - vr.y};
}

void ScrollView::SetContent(RectTransform* new_content) {
  content = Ref<RectTransform>(new_content);
  if (new_content == nullptr) return;
  // The Transform may still hold an earlier scroll offset, so the content returns to its anchored
  // place before the bounds are measured.
  new_content->ApplyAnchors();
  KeepInBounds();
}

void ScrollView::ScrollBy(Vec2 delta) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  Transform& t = c->transform();
  const Vec3 at = t.position();
  t.SetPosition({at.x + (horizontal ? delta.x : 0.0f), at.y + (vertical ? delta.y : 0.0f), at.z});
  // The rectangle follows the Transform, so the bounds are checked after the move and any
  // overshoot is taken back here.
  KeepInBounds();
}

void ScrollView::OnFirstFrame() {
  KeepInBounds();
}

void ScrollView::KeepInBounds() {
  RectTransform* c = content.get();
  if (c == nullptr || viewportTransform() == nullptr) return;
  const ScreenRect cr = c->rect();
  const ScreenRect vr = viewportRect();
  Vec2 fix{};
  if (horizontal) fix.x = Correction(cr.x, cr.w, vr.x, vr.w);
  if (vertical) fix.y = Correction(cr.y, cr.h, vr.y, vr.h);
  if (fix.x == 0 && fix.y == 0) return;
  Transform& t = c->transform();
  const Vec3 at = t.position();
  t.SetPosition({at.x + fix.x, at.y + fix.y, at.z});
}

}  // namespace engine
