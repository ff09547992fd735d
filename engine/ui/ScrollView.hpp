// A scrolling area: its content element moves under the viewport when the pointer drags it,
// stays inside the bounds (a content larger than the viewport always covers it; a smaller one
// sits at the viewport's top left), and everything below the viewport is clipped to it. The
// content can be swapped at run time (a shop section shows its own list).
#pragma once

#include "engine/render/ScreenRect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class ScrollView : public ComponentOf<ScrollView> {
 public:
  static constexpr const char* kTypeName = "ScrollView";

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the scroll view's own element
  bool horizontal = false;
  bool vertical = true;

  // Shows another content: placed at its anchored place (its start), then kept in bounds.
  void SetContent(RectTransform* new_content);
  // Moves the content by a screen-pixel delta along the enabled directions, within bounds.
  void ScrollBy(Vec2 delta);
  // Content's top left minus viewport's top left, screen pixels.
  Vec2 contentOffset() const;
  // The clipping rectangle; empty when there is no viewport element.
  ScreenRect viewportRect() const;
  RectTransform* viewportTransform() const;

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
  }

 private:
  void KeepInBounds();
};

}  // namespace engine
