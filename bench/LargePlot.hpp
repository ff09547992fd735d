// A plot of beds, crops, buildings, animals, decorations and trees, and the save manager that
// writes its document: the benchmarks' real save of any size.
#pragma once

#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/farm/Tree.hpp"
#include "game/persistence/SaveManager.hpp"

namespace bench {

// Builds everything in its constructor: one scene, one save manager and `objects` buildables whose
// kinds repeat every six. The scene is given this struct's clock and the objects point at its
// record, so keep the plot where it was built for as long as they are in use.
struct LargePlot {
  explicit LargePlot(int objects) {
    farm::EventsManager::ResetForTests();
    scene.SetClock(&clock);
    record.SetName("Entry");
    save = &scene.CreateObject("SaveManager").AddComponent<farm::SaveManager>();
    const engine::DateTime now = clock.Now();
    for (int i = 0; i < objects; ++i) {
      engine::SceneObject& o = scene.CreateObject("Object" + std::to_string(i));
      farm::Buildable* b = nullptr;
      switch (i % 6) {
        case 0:
          b = &o.AddComponent<farm::PlantBase>();
          break;
        case 1: {
          auto& crop = o.AddComponent<farm::Plant>();
          // Every crop is planted and sprouted at the current moment and ends, matures and dries
          // together five minutes later, so it starts out still growing.
          crop.PlantedTime = crop.SproutTime = now;
          crop.EndTime = crop.MatureTime = crop.DryTime = now + engine::TimeSpan::FromMinutes(5);
          b = &crop;
          break;
        }
        case 2: {
          auto& house = o.AddComponent<farm::Building>();
          house.BuildedTime = now;
          house.EndTime = now + engine::TimeSpan::FromMinutes(10);
          b = &house;
          break;
        }
        case 3:
          b = &o.AddComponent<farm::Animal>();
          break;
        case 4:
          b = &o.AddComponent<farm::Decoration>();
          break;
        default:
          b = &o.AddComponent<farm::Tree>();
          break;
      }
      // All kinds share the one record, whose only value set here is its name.
      b->buildableObject = &record;
      // Rows of 100, stepping right and then down: object 250 stands at x = 50 * 0.37 = 18.5 and y
      // = 2 * -0.53 = -1.06.
      b->Position = {static_cast<float>(i % 100) * 0.37f, static_cast<float>(i / 100) * -0.53f};
      save->buildables.emplace_back(b);
    }
  }

  // Declared before the scene, so it is destroyed after the scene that was given its address.
  engine::SimulatedClock clock;
  engine::Scene scene;
  farm::BuildableObject record;
  farm::SaveManager* save = nullptr;
};

}  // namespace bench
