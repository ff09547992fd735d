// The interface drawn into a real off-screen frame after the sprites.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InterfaceLayer.hpp"
#include "engine/ui/ScrollView.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddElement;

// A 320x180 off-screen frame, blue beneath an interface of one canvas.
class InterfaceDrawing : public ::testing::Test {
 protected:
  InterfaceDrawing() {
    AddInterfaceDrawPass(renderer);
    scene.CreateObject("Camera").AddComponent<Camera>().background = {0, 0, 1, 1};
    canvas.referenceResolution = {320, 180};
  }
  // An image of `color` at `at` in reference pixels below `parent`.
  Image& Panel(SceneObject& parent, Vec2 at, Vec2 size, Color color) {
    RectTransform& rt = AddElement(parent, "Panel", {0, 0}, {0, 0}, {0, 0}, at, size);
    Image& image = rt.object().AddComponent<Image>();
    image.color = color;
    return image;
  }

  Scene scene;
  Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(320, 180));
  Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
};

TEST_F(InterfaceDrawing, WidgetsDrawOverTheSceneInOrderAndClipped) {
  Panel(canvas.object(), {10, 10}, {100, 100}, Color::Red());
  Panel(canvas.object(), {60, 60}, {100, 100}, Color::Green());  // later sibling: on top
  Image& view = Panel(canvas.object(), {200, 10}, {50, 50}, {0, 0, 0, 1});
  view.object().AddComponent<ScrollView>();
  Panel(view.object(), {0, 0}, {100, 100}, {1, 1, 1, 1});  // cut at the view's edge
  Image& faded = Panel(canvas.object(), {10, 150}, {20, 20}, Color::White());
  faded.object().AddComponent<FadeGroup>().opacity = 0;

  scene.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer.PixelAt(20, 20), 0xFF0000u);
  EXPECT_EQ(renderer.PixelAt(80, 80), 0x00FF00u);
  EXPECT_EQ(renderer.PixelAt(5, 5), 0x0000FFu);
  EXPECT_EQ(renderer.PixelAt(220, 30), 0xFFFFFFu);
  EXPECT_EQ(renderer.PixelAt(270, 30), 0x0000FFu);
  EXPECT_EQ(renderer.PixelAt(15, 155), 0x0000FFu);
}

// The scroll views that clip and the buttons that tint are found again when one is switched:
// the last button in scene order naming a graphic tints it, whichever was made first.
TEST_F(InterfaceDrawing, ClipsAndTintsFollowTheirScrollViewsAndButtonsBeingSwitched) {
  Image& view = Panel(canvas.object(), {200, 10}, {50, 50}, Color::White());
  ScrollView& scroll = view.object().AddComponent<ScrollView>();
  Panel(view.object(), {0, 0}, {100, 100}, Color::White());
  Image& tinted = Panel(canvas.object(), {10, 10}, {40, 40}, Color::White());
  SceneObject& earlier = scene.CreateObject("Earlier", &canvas.object());
  SceneObject& later = scene.CreateObject("Later", &canvas.object());
  Button& last = later.AddComponent<Button>();
  last.targetGraphic = Ref<Graphic>(&tinted);
  last.normalColor = Color::Red();
  Button& first = earlier.AddComponent<Button>();
  first.targetGraphic = Ref<Graphic>(&tinted);
  first.normalColor = Color::Green();

  struct Case {
    const char* what;
    std::function<void()> change;
    std::uint32_t beside_view, button;
  };
  const std::vector<Case> cases = {
      {"as made", [] {}, 0x0000FFu, 0xFF0000u},
      {"the scroll view switched off", [&] { scroll.SetEnabled(false); }, 0xFFFFFFu, 0xFF0000u},
      {"the scroll view switched on", [&] { scroll.SetEnabled(true); }, 0x0000FFu, 0xFF0000u},
      {"the last button switched off", [&] { last.SetEnabled(false); }, 0x0000FFu, 0x00FF00u},
      {"the other one hidden", [&] { earlier.SetActive(false); }, 0x0000FFu, 0xFFFFFFu},
      {"the last button switched on", [&] { last.SetEnabled(true); }, 0x0000FFu, 0xFF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer.PixelAt(270, 30), c.beside_view);
    EXPECT_EQ(renderer.PixelAt(30, 30), c.button);
  }
}

}  // namespace
}  // namespace engine
