// Helpers of the interface tests: a painter that records what it is asked to draw, with a
// simple font (every character is half the font size wide, lines are the font size tall).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine::testing {

inline std::size_t CountCharacters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += Utf8SequenceLength(text, i)) ++n;
  return n;
}

class HalfWidthMeasure : public TextMeasure {
 public:
  float TextWidth(std::string_view utf8, float size) const override {
    return static_cast<float>(CountCharacters(utf8)) * size * 0.5f;
  }
  float LineHeight(float size) const override { return size; }
};

class RecordingPainter : public UiPainter {
 public:
  struct Call {
    std::string what;  // "image" or the text drawn
    ScreenRect rect;   // images: the rectangle; texts: top left, and the pixel size in w
    Color color;
    ScreenRect clip;
  };
  std::vector<Call> calls;

  float TextWidth(std::string_view utf8, float size) const override {
    return measure_.TextWidth(utf8, size);
  }
  float LineHeight(float size) const override { return measure_.LineHeight(size); }
  void DrawImage(const Sprite*, const ScreenRect& rect, Color color,
                 const ScreenRect& clip) override {
    calls.push_back({"image", rect, color, clip});
  }
  void DrawText(std::string_view utf8, Vec2 top_left, float size, Color color,
                const ScreenRect& clip) override {
    calls.push_back({std::string(utf8), {top_left.x, top_left.y, size, 0}, color, clip});
  }

 private:
  HalfWidthMeasure measure_;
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
