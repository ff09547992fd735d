// The interface's share of a frame on a busy plot: drawing the canvases (button tints, fade
// groups, scroll clips) and hit-testing a press, with 10,000 plot objects beside a shop-sized
// interface of 200 widgets.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasDrawing.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiPainter.hpp"

namespace {

using namespace engine;

// Draws nothing and counts the calls it receives, so the benchmark times the canvas walk without
// the cost of real rendering.
class CountingPainter : public UiPainter {
 public:
  std::int64_t drawn = 0;
  void DrawImage(const Sprite*, const ScreenRect&, Color, const ScreenRect&) override { ++drawn; }
  void DrawText(std::string_view, const ScreenRect&, const TextStyle&, const ScreenRect&) override {
    ++drawn;
  }
};

// Creates a child of `parent`, which must already belong to a scene. Both anchors and the pivot
// sit at one corner, so `size` is the element's actual size and `at` its offset from that corner.
// The rect is filled in first and a clone of it attached, so the local `rt` can go out of scope.
RectTransform& Element(SceneObject& parent, Vec2 at, Vec2 size) {
  SceneObject& object = parent.scene()->CreateObject("Element", &parent);
  RectTransform rt;
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return static_cast<RectTransform&>(object.Attach(rt.Clone()));
}

struct BusyScene {
  BusyScene() {
    scene.AddService(std::make_unique<PhysicsWorld>());
    events = &scene.AddService(std::make_unique<EventSystem>());
    scene.CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < 10000; ++i) {
      SceneObject& crop = scene.CreateObject("Crop");
      // A grid of 100 by 100: crop 0 lands at (-10, -5) and crop 9999 at (9.8, 4.9). The step
      // equals the collider size, so neighbours touch without gaps.
      crop.transform().SetPosition({(i % 100) * 0.2f - 10, (i / 100) * 0.1f - 5, 0});
      crop.AddComponent<SpriteRenderer>();
      crop.AddComponent<Collider>().size = {0.2f, 0.1f};
    }
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    RectTransform& view = Element(canvas, {100, 100}, {400, 400});
    view.object().AddComponent<Image>();
    ScrollView& scroll = view.object().AddComponent<ScrollView>();
    RectTransform& list = Element(view.object(), {0, 0}, {400, 4000});
    for (int i = 0; i < 100; ++i) {
      // Rows stack without gaps: the last starts at 3960 and ends at 4000, the list's full height.
      // The 400-high view has room for ten, leaving the others to be clipped.
      RectTransform& row = Element(list.object(), {0, 40.0f * i}, {400, 40});
      row.object().AddComponent<Image>();
      row.object().AddComponent<Button>();
      RectTransform& label = Element(row.object(), {10, 5}, {300, 30});
      label.object().AddComponent<Text>().text = "Морковь";
    }
    scroll.SetContent(&list);
    // Runs one frame during setup, so first-frame work stays outside the timed loops.
    scene.RunFrame(1.0f / 60);
  }
  Scene scene;
  // Owned by `scene`, so valid only as long as this struct lives.
  EventSystem* events = nullptr;
};

void BM_DrawCanvasesOnABusyPlot(benchmark::State& state) {
  BusyScene busy;
  CountingPainter painter;
  for (auto _ : state) DrawCanvases(busy.scene, painter);
  benchmark::DoNotOptimize(painter.drawn);
}
BENCHMARK(BM_DrawCanvasesOnABusyPlot)->Unit(benchmark::kMicrosecond);

void BM_RaycastOnABusyPlot(benchmark::State& state) {
  BusyScene busy;
  for (auto _ : state) {
    // This point falls within the scroll view's 100 to 500 span; the next, at x = 900, lies beyond
    // it.
    benchmark::DoNotOptimize(busy.events->RaycastAll(busy.scene, {300, 300}));
    benchmark::DoNotOptimize(busy.events->RaycastAll(busy.scene, {900, 500}));
  }
}
BENCHMARK(BM_RaycastOnABusyPlot)->Unit(benchmark::kMicrosecond);

}  // namespace
