// The interface drawn into a real off-screen frame after the sprites.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InterfaceLayer.hpp"
#include "engine/ui/ScrollView.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddElement;

TEST(InterfaceDrawing, WidgetsDrawOverTheSceneInOrderAndClipped) {
  Scene scene;
  Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(320, 180));
  AddInterfaceDrawPass(renderer);
  Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
  camera.background = {0, 0, 1, 1};
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
  canvas.referenceResolution = {320, 180};
  auto panel = [&](SceneObject& parent, Vec2 at, Vec2 size, Color color) -> RectTransform& {
    RectTransform& rt = AddElement(parent, "Panel", {0, 0}, {0, 0}, {0, 0}, at, size);
    rt.object().AddComponent<Image>().color = color;
    return rt;
  };
  panel(canvas.object(), {10, 10}, {100, 100}, Color::Red());
  panel(canvas.object(), {60, 60}, {100, 100}, Color::Green());  // later sibling: on top
  RectTransform& view = panel(canvas.object(), {200, 10}, {50, 50}, {0, 0, 0, 1});
  view.object().AddComponent<ScrollView>();
  panel(view.object(), {0, 0}, {100, 100}, {1, 1, 1, 1});  // cut at the view's edge
  RectTransform& faded = panel(canvas.object(), {10, 150}, {20, 20}, Color::White());
  faded.object().AddComponent<FadeGroup>().opacity = 0;

  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.PixelAt(20, 20), 0xFF0000u);
  EXPECT_EQ(renderer.PixelAt(80, 80), 0x00FF00u);
  EXPECT_EQ(renderer.PixelAt(5, 5), 0x0000FFu);
  EXPECT_EQ(renderer.PixelAt(220, 30), 0xFFFFFFu);
  EXPECT_EQ(renderer.PixelAt(270, 30), 0x0000FFu);
  EXPECT_EQ(renderer.PixelAt(15, 155), 0x0000FFu);
}

}  // namespace
}  // namespace engine
