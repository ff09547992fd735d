// The dump's interface list: every active element of the drawn canvases, bottom canvas first,
// with its screen rectangle, its text, whether its button is interactable and its fade
// group's opacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/StateDump.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddElement;

nlohmann::json Entry(const nlohmann::json& dump, const std::string& path) {
  for (const auto& w : dump["widgets"]) {
    if (w["path"] == path) return w;
  }
  return nullptr;
}

TEST(StateDumpWidgets, ListActiveElementsOfEveryDrawnCanvasWithWhatAPlayerSees) {
  Scene scene;
  // The top canvas comes first in the scene but is drawn last.
  SceneObject& top = scene.CreateObject("LoadCanvas");
  top.AddComponent<Canvas>().sortingOrder = 100;
  SceneObject& screen = AddElement(top, "LoadScreen", {0, 0}, {1, 1}, {0, 0}, {}, {0, 0}).object();
  screen.AddComponent<Image>();
  screen.AddComponent<FadeGroup>().opacity = 0.25f;
  SceneObject& hidden = AddElement(top, "NCW", {0, 0}, {1, 1}, {0, 0}, {}, {0, 0}).object();
  AddElement(hidden, "Message", {0, 0}, {0, 0}, {0, 0}, {}, {10, 10});
  hidden.SetActive(false);

  SceneObject& hud = scene.CreateObject("HudCanvas");
  hud.AddComponent<Canvas>();
  SceneObject& money =
      AddElement(hud, "MoneyT", {0, 0}, {0, 0}, {0, 0}, {100, 20}, {120, 40}).object();
  money.AddComponent<Text>().text = "500";
  SceneObject& shop =
      AddElement(hud, "ShopB", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {104, 104}).object();
  shop.AddComponent<Image>();
  shop.AddComponent<Button>().interactable = false;
  // A canvas below another is not drawn, and neither is anything under it.
  SceneObject& inner = scene.CreateObject("Inner", &hud);
  inner.AddComponent<Canvas>();
  AddElement(inner, "Lost", {0, 0}, {0, 0}, {0, 0}, {}, {10, 10});

  const nlohmann::json dump = StateDump().Make(scene);
  ASSERT_TRUE(dump.contains("objects"));
  std::vector<std::string> paths;
  for (const auto& w : dump["widgets"]) paths.push_back(w["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"HudCanvas", "HudCanvas/MoneyT", "HudCanvas/ShopB",
                                             "LoadCanvas", "LoadCanvas/LoadScreen"}));

  const nlohmann::json m = Entry(dump, "HudCanvas/MoneyT");
  EXPECT_EQ(m["name"], "MoneyT");
  EXPECT_EQ(m["text"], "500");
  EXPECT_EQ(m["rect"], (nlohmann::json{100.0, 20.0, 120.0, 40.0}));
  EXPECT_FALSE(m.contains("interactable"));

  const nlohmann::json s = Entry(dump, "HudCanvas/ShopB");
  EXPECT_EQ(s["interactable"], false);
  EXPECT_EQ(s["rect"], (nlohmann::json{1280.0 - 10 - 104, 720.0 - 10 - 104, 104.0, 104.0}));
  EXPECT_FALSE(s.contains("text"));

  EXPECT_DOUBLE_EQ(Entry(dump, "LoadCanvas/LoadScreen")["opacity"].get<double>(), 0.25);
  EXPECT_EQ(Entry(dump, "LoadCanvas/LoadScreen")["rect"],
            (nlohmann::json{0.0, 0.0, 1280.0, 720.0}));
}

}  // namespace
}  // namespace engine
