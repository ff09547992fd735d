// Test helper: the player's stats and the HUD's numbers as the scene authors them (level,
// experience text and bar, money, crystals, each an element of a "HudCanvas"), with the main
// camera, so that the parts that show payments have something to show them on.
//
//   HudScene hud(scene, {.level = 1, .exp = 0, .money = 100, .crystals = 5});
//   scene.RunFrame(0.05f);
//   EXPECT_EQ(hud.Money(), "100");
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/progression/UIManager.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace farm {

class HudScene {
 public:
  struct Numbers {
    std::int32_t level = 1;
    std::int32_t exp = 0;
    std::int32_t money = 0;
    std::int32_t crystals = 0;
  };

  HudScene(engine::Scene& scene, Numbers start) {
    engine::SceneObject& eye = scene.CreateObject("Main Camera");
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<engine::Camera>().orthographicSize = 5;
    canvas = &scene.CreateObject("HudCanvas");
    canvas->AddComponent<engine::Canvas>().sortingOrder = 1;
    // Along the top: the level's star, the experience bar, the purses; the inventory button at
    // the bottom right.
    star = &Element("LevelBadge", {8, 4}, {88, 88});
    level_text = &Text(*star, "LevelT");
    engine::RectTransform& bar = Element("ExpBar", {100, 26}, {300, 36});
    exp_bar = &bar.object().AddComponent<engine::Slider>();
    exp_text = &Text(bar.object(), "ExpT");
    all_exp_text = &Text(*canvas, "AllExpT");
    money_icon = &Element("MoneyIcon", {450, 10}, {60, 60});
    money_text = &Text(*canvas, "MoneyT");
    crystals_icon = &Element("CrystalsIcon", {700, 10}, {60, 60});
    crystals_text = &Text(*canvas, "CrystalsT");
    inventory_button = &Element("InventoryB", {1060, 600}, {100, 100});

    stats = &scene.CreateObject("Stats").AddComponent<PlayerStats>();
    stats->Level = start.level;
    stats->Exp = start.exp;
    stats->Money = start.money;
    stats->Crystals = start.crystals;
    hud = &scene.CreateObject("Hud").AddComponent<UIManager>();
    hud->LevelT = engine::Ref<engine::Text>(*level_text);
    hud->ExpT = engine::Ref<engine::Text>(*exp_text);
    hud->AllExpT = engine::Ref<engine::Text>(*all_exp_text);
    hud->MoneyT = engine::Ref<engine::Text>(*money_text);
    hud->CrystalsT = engine::Ref<engine::Text>(*crystals_text);
    hud->ExpS = engine::Ref<engine::Slider>(*exp_bar);
    // What the HUD shows before the first stats event.
    money_text->text = std::to_string(start.money);
    crystals_text->text = std::to_string(start.crystals);
    exp_text->text = std::to_string(start.exp) + "/" + std::to_string(start.level * 100);
  }

  const std::string& Money() const { return money_text->text; }
  const std::string& Crystals() const { return crystals_text->text; }
  const std::string& Exp() const { return exp_text->text; }

  // The centre of an element on the screen.
  static engine::Vec2 Centre(const engine::RectTransform& rect) {
    const engine::ScreenRect r = rect.rect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }

  engine::SceneObject* canvas = nullptr;
  engine::RectTransform* star = nullptr;
  engine::RectTransform* money_icon = nullptr;
  engine::RectTransform* crystals_icon = nullptr;
  engine::RectTransform* inventory_button = nullptr;
  engine::Text* level_text = nullptr;
  engine::Text* exp_text = nullptr;
  engine::Text* all_exp_text = nullptr;
  engine::Text* money_text = nullptr;
  engine::Text* crystals_text = nullptr;
  engine::Slider* exp_bar = nullptr;
  PlayerStats* stats = nullptr;
  UIManager* hud = nullptr;

 private:
  engine::RectTransform& Element(const char* name, engine::Vec2 at, engine::Vec2 size) {
    return engine::testing::AddElement(*canvas, name, {0, 0}, {0, 0}, {0, 0}, at, size);
  }
  static engine::Text& Text(engine::SceneObject& parent, const char* name) {
    return engine::testing::AddElement(parent, name, {0, 0}, {0, 0}, {0, 0}, {}, {60, 30})
        .object()
        .AddComponent<engine::Text>();
  }
  static engine::Text& Text(engine::RectTransform& parent, const char* name) {
    return Text(parent.object(), name);
  }
};

}  // namespace farm
