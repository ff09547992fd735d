// Test fixture for the task list: a scene with a small catalogue (plant templates, item
// records, a shop entry), the catalogue's view (IDManager), a QuestManager with a task row
// template of the five children a row has, and a preferences store in a temporary folder.
//
//   TaskListScene s;        // add catalogue assets first if needed, then:
//   s.Start();              // loads the managers and runs the first frame
//   s.RunSeconds(0.75f);    // the tasks draw their content
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventsManager.hpp"
#include "game/core/IDManager.hpp"
#include "game/core/StorageAddress.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/tasks/CollectPlants.hpp"
#include "game/tasks/QuestManager.hpp"
#include "tests/engine/platform/TempDirectory.hpp"

namespace farm {

class TaskListScene {
 public:
  static constexpr float kFrame = 0.05f;

  // `prefs_dir`: the preferences folder to use (a restart passes the previous one).
  explicit TaskListScene(std::filesystem::path prefs_dir = {}) {
    EventsManager::ResetForTests();
    QuestManager::qm = nullptr;
    scene.SetClock(&clock);
    catalogue = &scene.AddService(std::make_unique<engine::Catalogue>());
    if (prefs_dir.empty()) prefs_dir = temp.Path();
    prefsDir = prefs_dir;
    prefs = &scene.AddService(std::make_unique<engine::Preferences>(prefs_dir));
    address = &scene.AddService(std::make_unique<StorageAddress>());
    row = MakeRow();
  }
  ~TaskListScene() {
    EventsManager::ResetForTests();
    QuestManager::qm = nullptr;
    IDManager::allObjects.clear();
  }
  TaskListScene(const TaskListScene&) = delete;
  TaskListScene& operator=(const TaskListScene&) = delete;

  // A plant template named `name` whose mature stage shows `mature`.
  Plant& AddPlant(const std::string& name, const std::string& shown_name) {
    auto root = std::make_unique<engine::SceneObject>(name);
    engine::SceneObject& mature = root->CreateChild("Mature");
    auto& renderer = mature.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(&matureSprite);
    auto& plant = root->AddComponent<Plant>();
    plant.MatureSR = &renderer;
    plant.ObjectName = shown_name;
    catalogue->Add(std::make_unique<engine::TemplateAsset>(std::move(root)));
    return plant;
  }
  Item& AddItem(const std::string& name, Item::Type type = Item::Type::Product) {
    auto item = std::make_unique<Item>();
    item->SetName(name);
    item->Name = name;
    item->type = type;
    item->Icon = &prizeSprite;
    return catalogue->Add(std::move(item));
  }
  BuildableObject& AddEntry(const std::string& name) {
    auto entry = std::make_unique<BuildableObject>();
    entry->SetName(name);
    return catalogue->Add(std::move(entry));
  }
  // The shipped kinds: wheat (never drawn), carrot and sunflower; two items and a shop entry.
  void AddUsualCatalogue() {
    AddPlant("Wheat", "Пшеница");
    AddPlant("Carrot", "Морковь");
    AddPlant("Sunflower", "Подсолнух");
    AddItem("EggItem");
    AddItem("MilkItem");
    AddEntry("BedEntry");
  }

  // Loads the managers (the task list under "Rows") and runs the first frame.
  void Start(int max_tasks = 3, float delay = 60) {
    {
      auto loading = scene.BeginLoading();
      engine::SceneObject& managers = scene.CreateObject("Managers");
      managers.AddComponent<IDManager>();
      manager = &managers.AddComponent<QuestManager>();
      rows = &scene.CreateObject("Rows");
      manager->SpawnP = &rows->transform();
      manager->TaskTemplate = row.get();
      manager->MaxTasks = max_tasks;
      manager->NewTaskDelaySec = delay;
      manager->SeedRandom(7);
    }
    Frame();
  }

  void Frame() { scene.RunFrame(kFrame); }
  void RunSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
  }

  CollectPlants& Task(std::size_t i) const {
    auto* task = dynamic_cast<CollectPlants*>(manager->tasks.at(i).get());
    EXPECT_NE(task, nullptr);
    return *task;
  }
  std::size_t RowCount() const {
    std::size_t live = 0;
    for (const auto& child : rows->children()) {
      if (!child->PendingDestroy()) ++live;
    }
    return live;
  }

  engine::SimulatedClock clock;
  engine::Scene scene;
  engine::Catalogue* catalogue = nullptr;
  engine::Preferences* prefs = nullptr;
  StorageAddress* address = nullptr;
  std::filesystem::path prefsDir;
  QuestManager* manager = nullptr;
  engine::SceneObject* rows = nullptr;
  std::unique_ptr<engine::SceneObject> row;
  engine::Sprite matureSprite;
  engine::Sprite prizeSprite;

 private:
  // A row: progress text, plant picture, name text, prize picture, end button.
  static std::unique_ptr<engine::SceneObject> MakeRow() {
    auto root = std::make_unique<engine::SceneObject>("TaskRow");
    root->AddComponent<engine::RectTransform>();
    root->CreateChild("Progress").AddComponent<engine::Text>().text = "0/5";
    root->CreateChild("PlantIcon").AddComponent<engine::Image>();
    root->CreateChild("Name").AddComponent<engine::Text>().text = "Собрать {0} штук {1}";
    root->CreateChild("PrizeIcon").AddComponent<engine::Image>();
    root->CreateChild("EndB").AddComponent<engine::Button>();
    return root;
  }

  engine::TempDirectory temp;
};

}  // namespace farm
