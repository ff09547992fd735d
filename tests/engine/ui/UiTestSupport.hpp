// Helpers of the interface tests: a painter that records what it is asked to draw, and
// elements laid out on a canvas.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine::testing {

class RecordingPainter : public UiPainter {
 public:
  struct Call {
    std::string what;  // "image" or the text drawn
    ScreenRect rect;
    Color color;
    ScreenRect clip;
    TextStyle style;  // texts
  };
  std::vector<Call> calls;

  void DrawImage(const Sprite*, const ScreenRect& rect, Color color,
                 const ScreenRect& clip) override {
    calls.push_back({"image", rect, color, clip, {}});
  }
  void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style,
                const ScreenRect& clip) override {
    calls.push_back({std::string(utf8), box, style.color, clip, style});
  }
};

// An element below `parent`, its layout set before its creation hook places it.
inline RectTransform& AddElement(SceneObject& parent, const std::string& name, Vec2 anchor_min,
                                 Vec2 anchor_max, Vec2 pivot, Vec2 anchored, Vec2 size) {
  SceneObject& object = parent.scene()->CreateObject(name, &parent);
  RectTransform rt;
  rt.anchorMin = anchor_min;
  rt.anchorMax = anchor_max;
  rt.pivot = pivot;
  rt.anchoredPosition = anchored;
  rt.sizeDelta = size;
  return static_cast<RectTransform&>(object.Attach(rt.Clone()));
}

inline RectTransform& AddCentred(SceneObject& parent, const std::string& name, Vec2 size,
                                 Vec2 anchored = {}) {
  return AddElement(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size);
}

inline void ExpectRect(const ScreenRect& actual, const ScreenRect& expected,
                       float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
  EXPECT_NEAR(actual.h, expected.h, tolerance);
}

}  // namespace engine::testing
