// The root of an interface: a screen-sized rectangle whose elements are laid out in reference
// pixels and scaled to the real screen.
//
// Scale factor (screen pixels per reference pixel):
//   Shrink (default)      min(screen.w / reference.w, screen.h / reference.h): the whole
//                         reference layout always fits on the screen;
//   MatchWidthOrHeight    2^lerp(log2(screen.w / reference.w), log2(screen.h / reference.h),
//                         matchWidthOrHeight): 0 follows the width, 1 the height;
//   ShorterSide           Shrink against the reference turned to the screen's orientation:
//                         min(shorter / reference's shorter, longer / reference's longer), so
//                         an upright phone gets the same scale as the same phone held sideways
//                         (and the layout is 720 reference pixels across its width).
//
// A screen taller than wide is laid out in portrait: elements with a PortraitLayout take it
// when the canvas turns (and their own layout again when it turns back).
//
// The canvas object's position is the screen's top left corner (normally (0, 0)); its
// elements' Transform positions are screen pixels. When the screen size (and so the scale)
// changes, every element below is laid out again, keeping its offset from its anchor in
// reference pixels (see RectTransform).
//
// Canvases stand at the root of their trees: a canvas below another canvas is neither drawn
// nor hit, and its subtree with it (the game's interface is one canvas).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/ScreenRect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Scene;

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";
  enum class ScaleMode { Shrink, MatchWidthOrHeight, ShorterSide };

  Vec2 referenceResolution{1280, 720};
  ScaleMode scaleMode = ScaleMode::Shrink;
  float matchWidthOrHeight = 1.0f;
  // Canvases draw in ascending order (later on top); equal orders keep scene order.
  std::int32_t sortingOrder = 0;

  Vec2 screenSize() const { return screen_size_; }
  // Sets the screen (window or off-screen frame) size; a change lays the canvas out again.
  void SetScreenSize(Vec2 size);
  float scaleFactor() const;
  ScreenRect rect() const;
  // The screen is taller than wide.
  bool portrait() const { return screen_size_.y > screen_size_.x; }

  // Lays out every element below the canvas again (after changing the reference resolution or
  // the scale mode).
  void LayOut();

  // The canvas an object belongs to: the nearest one on it or above it, or none.
  static Canvas* Of(const SceneObject& object);
  // Root canvases (no canvas above them) of active objects, switched on, in drawing order.
  static std::vector<Canvas*> InDrawingOrder(const Scene& scene);
  // Gives every root canvas the main camera's screen size (when there is a main camera).
  static void SyncScreens(const Scene& scene);

  template <class V>
  void Fields(V& v) {
    v("referenceResolution", referenceResolution);
    v("scaleMode", scaleMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
  }

 private:
  Vec2 screen_size_{1280, 720};
  // The orientation the elements were last laid out for.
  bool laid_portrait_ = false;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Canvas::ScaleMode> {
  static constexpr engine::EnumName kNames[] = {
      {"Shrink", 0}, {"MatchWidthOrHeight", 1}, {"ShorterSide", 2}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
