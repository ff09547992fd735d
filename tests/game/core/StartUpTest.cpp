// Game start-up: the single instances and the catalogue are in place before any first-frame
// hook, whatever the scene order, and UpdateManager stops the routines of the listed components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/CoreTypes.hpp"
#include "game/core/IDManager.hpp"
#include "game/core/PublicVariables.hpp"
#include "game/core/UpdateManager.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

// Reads the single instances at its first frame; listed before the holders in the scene.
struct EarlyReader : engine::ComponentOf<EarlyReader> {
  static constexpr const char* kTypeName = "EarlyReader";
  template <class V>
  void Fields(V&) {}
  // Both statics are copied inside the hook because the test can look only after the whole frame,
  // when a value set too late would seem to have been there all along.
  void OnFirstFrame() override {
    saw_public_variables = PublicVariables::instance.get();
    saw_assets = IDManager::allObjects;
  }
  PublicVariables* saw_public_variables = nullptr;
  std::vector<engine::Asset*> saw_assets;
};

// Counts frames in a timed routine started at creation.
struct Ticker : engine::ComponentOf<Ticker> {
  static constexpr const char* kTypeName = "Ticker";
  // Counts steps of the routine, including the one that runs before any frame, so after n frames
  // an unstopped ticker stands at n + 1.
  int ticks = 0;
  template <class V>
  void Fields(V&) {}
  // StartRoutine runs the body up to its first co_await at once, so ticks is already 1 when
  // creation ends.
  void OnCreate() override { StartRoutine(Tick()); }
  engine::Routine Tick() {
    // The loop has no exit of its own, so ticks stops growing only when the routine is stopped
    // from outside.
    while (true) {
      ++ticks;
      co_await engine::NextFrame();
    }
  }
};

// The scene text names components by type, so the two test components have to be registered beside
// the core ones before loading.
engine::ContentTypes Types() {
  engine::ContentTypes types;
  RegisterCoreTypes(types);
  types.RegisterComponent<EarlyReader>();
  types.RegisterComponent<Ticker>();
  return types;
}

std::unique_ptr<engine::TemplateAsset> Template(const char* name) {
  return std::make_unique<engine::TemplateAsset>(std::make_unique<engine::SceneObject>(name));
}

TEST(StartUp, SingleInstancesAndCatalogueAreSetBeforeAnyFirstFrame) {
  engine::Scene scene;
  // The catalogue is filled before the scene is loaded, so both assets are already there when the
  // IDManager is created.
  auto& catalogue = scene.AddService(std::make_unique<engine::Catalogue>());
  engine::Asset& carrot = catalogue.Add(Template("Carrot"));
  engine::Asset& bed = catalogue.Add(Template("Bed"));
  const engine::ContentTypes types = Types();
  // The reader comes first in the list on purpose: a holder that set its static only in a later
  // hook could be missed by it.
  const engine::LoadResult r = engine::LoadScene(scene, nlohmann::json::parse(R"({"objects": [
    {"name": "Reader", "components": [{"type": "EarlyReader"}]},
    {"name": "Managers", "components": [{"type": "PublicVariables"}, {"type": "IDManager"}]}]})"),
                                                 "scene.json", types, &catalogue);
  ASSERT_TRUE(r) << r.Description();

  scene.RunFrame(0.1f);
  auto* reader = scene.FindActive("Reader")->GetComponent<EarlyReader>();
  EXPECT_EQ(reader->saw_public_variables,
            scene.FindActive("Managers")->GetComponent<PublicVariables>());
  // The order counts as well: the list follows the order in which the assets were added, carrot
  // and then bed.
  EXPECT_THAT(reader->saw_assets, ElementsAre(&carrot, &bed));
  EXPECT_EQ(scene.FindActive("Managers")->GetComponent<IDManager>()->objects,
            IDManager::allObjects);
}

TEST(StartUp, UpdateManagerStopsTheRoutinesOfItsScriptsOnly) {
  engine::Scene scene;
  const engine::ContentTypes types = Types();
  // The scripts field gives the name of a scene object, and the loader turns it into a reference
  // to the component there.
  const engine::LoadResult r = engine::LoadScene(scene, nlohmann::json::parse(R"({"objects": [
    {"name": "Listed", "components": [{"type": "Ticker"}]},
    {"name": "Other", "components": [{"type": "Ticker"}]},
    {"name": "Managers", "components": [{"type": "UpdateManager", "fields": {"scripts": ["Listed"]}}]}]})"),
                                                 "scene.json", types, nullptr);
  ASSERT_TRUE(r) << r.Description();
  auto* listed = scene.FindActive("Listed")->GetComponent<Ticker>();
  auto* other = scene.FindActive("Other")->GetComponent<Ticker>();
  // One added at run time is stopped too, if it is listed before the first frame.
  engine::SceneObject& late = scene.CreateObject("Late");
  auto* added = &late.AddComponent<Ticker>();
  scene.FindActive("Managers")->GetComponent<UpdateManager>()->AddScript(added);

  // The unlisted ticker reaches 1 + 3 = 4. The listed ones stay at 1, which means they were
  // stopped in the first frame before their routines could resume.
  for (int i = 0; i < 3; ++i) scene.RunFrame(0.1f);
  EXPECT_EQ(listed->ticks, 1) << "only the first step, run when it started";
  EXPECT_EQ(added->ticks, 1);
  EXPECT_EQ(other->ticks, 4);
}

}  // namespace
}  // namespace farm
