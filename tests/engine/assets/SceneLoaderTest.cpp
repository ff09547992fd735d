// Scene files: every object in place, handles across roots and into templates resolved before
// any creation hook, creation hooks before first-frame hooks, nothing of a broken file run,
// and the state dump read back into the same scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/CatalogueLoader.hpp"
#include "engine/assets/JsonFieldWriter.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/engine/assets/AssetTestTypes.hpp"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads scene files and follows what happens through this one log, which the hooks of Probe append
// to. The fixture clears it before each test, registers Probe and fills a catalogue with the
// template "Bed", so that scene data can name both. Creation lines appear during LoadScene and
// first-frame lines only once a test runs a frame. The tests of broken files therefore run a frame
// too before they look at what is left.
std::vector<std::string> g_log;

// Logs its hooks and, at creation, whether its handle was already set.
struct Probe : ComponentOf<Probe> {
  static constexpr const char* kTypeName = "Probe";
  Ref<Marker> marker;
  template <class V>
  void Fields(V& v) {
    v("marker", marker);
  }
  void OnCreate() override {
    // The handle is tested at the moment of creation, so a hook that ran before linking would show
    // up as "unlinked" even if the handle were filled later.
    g_log.push_back("create " + object().name() + (marker ? " linked" : " unlinked"));
  }
  void OnFirstFrame() override { g_log.push_back("first " + object().name()); }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    types_.RegisterComponent<Probe>();
    // The Marker sits on a child, so a handle to it has to give both the template's name and the
    // path "Soil" within it.
    folder_.Write("templates.json", R"({"assets": [
      {"kind": "template", "name": "Bed", "children": [{"name": "Soil", "components": [{"type": "Marker"}]}]}]})");
    const LoadResult r = LoadCatalogue(
        folder_.Write("manifest.json", R"({"files": ["templates.json"]})"), types_, catalogue_);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // half-filled catalogue.
    ASSERT_TRUE(r) << r.Description();
  }

  ContentFolder folder_;
  ContentTypes types_ = TestTypes();
  Catalogue catalogue_;
};

// Covers three kinds of handle: one to an object further down the file, one into a template, and
// one left unset on an inactive object.
constexpr const char* kScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "Probe", "fields": {"marker": "Canvas/Hud"}}]},
  {"name": "Canvas", "children": [
    {"name": "Hud", "components": [{"type": "Marker", "fields": {"label": "hud"}},
                                   {"type": "Probe", "fields": {"marker": {"template": "Bed", "path": "Soil"}}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]}
]})";

TEST_F(SceneLoaderTest, CreationHooksRunOnceEverythingIsLinkedAndBeforeFirstFrames) {
  Scene scene;
  const LoadResult r = LoadScene(scene, folder_.Write("scene.json", kScene), types_, &catalogue_);
  ASSERT_TRUE(r) << r.Description();
  // "Managers" points forward, at an object made after it.
  EXPECT_THAT(g_log, ElementsAre("create Managers linked", "create Hud linked"));
  EXPECT_EQ(scene.FindActive("Managers")->GetComponent<Probe>()->marker.get(),
            scene.FindActive("Canvas/Hud")->GetComponent<Marker>());
  EXPECT_EQ(scene.FindActive("Hud")->GetComponent<Probe>()->marker.get(),
            catalogue_.FindTemplate("Bed")->Find("Soil")->GetComponent<Marker>());
  EXPECT_EQ(scene.FindActive("Hud")->GetComponent<Marker>()->created, 1);

  scene.RunFrame(0.1f);
  // The log is not cleared in between, so the creation lines are expected again ahead of the new
  // ones.
  EXPECT_THAT(g_log, ElementsAre("create Managers linked", "create Hud linked", "first Managers",
                                 "first Hud"));
}

TEST_F(SceneLoaderTest, ABrokenSceneFileRunsNothingAndLeaves) {
  Scene scene;
  // "Managers" is valid and stands before the broken "Canvas", so an empty log shows that one bad
  // handle holds back the hooks of the whole file, not just those of its own object.
  const LoadResult r = LoadScene(scene, nlohmann::json::parse(R"({"objects": [
    {"name": "Managers", "components": [{"type": "Probe"}]},
    {"name": "Canvas", "components": [{"type": "Probe", "fields": {"marker": "Canvas/Gone"}}]}]})"),
                                 "scene.json", types_, &catalogue_);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.Description(), HasSubstr("scene.json: entry \"Canvas\": field \"Probe.marker\""));
  // Any object still alive would log its first frame here.
  scene.RunFrame(0.1f);
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneLoaderTest, ADumpLoadsBackIntoTheSameScene) {
  Scene first;
  ASSERT_TRUE(LoadScene(first, nlohmann::json::parse(kScene), "scene.json", types_, &catalogue_));
  // The scene text gives no positions, so this move makes sure the second scene gets its transform
  // from the dump and not from the original data.
  first.FindActive("Hud")->transform().SetLocalPosition({3, 4, 5});
  auto dump = [](const Scene& scene) {
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& root : scene.roots()) objects.push_back(DumpObject(*root));
    return nlohmann::json{{"objects", objects}};
  };
  const nlohmann::json dumped = dump(first);
  // Handles are written as the loader reads them.
  EXPECT_EQ(dumped["objects"][0]["components"][0]["fields"]["marker"], "Canvas/Hud");
  // A handle into a template is written as an object with two keys, while one within the scene is
  // a plain path string.
  EXPECT_EQ(dumped["objects"][1]["children"][0]["components"][1]["fields"]["marker"],
            (nlohmann::json{{"template", "Bed"}, {"path", "Soil"}}));

  Scene second;
  const LoadResult r = LoadScene(second, dumped, "dump.json", types_, &catalogue_);
  ASSERT_TRUE(r) << r.Description();
  // Comparing dumps covers all that a dump holds, including the moved position and both forms of
  // handle.
  EXPECT_EQ(dump(second), dumped);
}

TEST_F(SceneLoaderTest, IncludedFilesComeFirstAndShareOneSceneOfHandles) {
  folder_.Write("ui/hud.json", R"({"objects": [
    {"name": "Canvas", "children": [{"name": "Hud", "components": [{"type": "Marker"}]}]}]})");
  // "hud.json" is found beside the file that includes it, in "ui", not beside the outermost scene
  // file.
  folder_.Write("ui/ring.json", R"({"include": ["hud.json"], "objects": [
    {"name": "Ring", "components": [{"type": "Probe", "fields": {"marker": "Managers"}}]}]})");
  const auto scene_file = folder_.Write("scene.json", R"({"include": ["ui/ring.json"], "objects": [
    {"name": "Managers", "components": [{"type": "Marker"}, {"type": "Probe", "fields": {"marker": "Canvas/Hud"}}]}]})");
  Scene scene;
  const LoadResult r = LoadScene(scene, scene_file, types_, &catalogue_);
  ASSERT_TRUE(r) << r.Description();
  std::vector<std::string> names;
  for (const auto& root : scene.roots()) names.push_back(root->name());
  // Includes are followed depth first: scene.json asks for ring.json, which asks for hud.json, so
  // the innermost file's root comes first and the scene's own comes last.
  EXPECT_THAT(names, ElementsAre("Canvas", "Ring", "Managers"));
  // Handles reach across files, forward and back, before any creation hook.
  EXPECT_THAT(g_log, ElementsAre("create Ring linked", "create Managers linked"));
}

TEST_F(SceneLoaderTest, BrokenIncludesNameTheirFile) {
  // This file includes itself, so loading it can end only through the limit on nesting.
  folder_.Write("loop.json", R"({"include": ["loop.json"], "objects": []})");
  folder_.Write("bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {R"({"include": ["missing.json"], "objects": []})", "missing.json"},
      {R"({"include": ["loop.json"], "objects": []})", "nest too deep"},
      {R"({"include": ["bad.json"], "objects": []})", "bad.json"},
      {R"({"include": "bad.json", "objects": []})", "\"include\""},
  };
  // Each case gets a new scene and overwrites scene.json, so nothing carries over from the case
  // before.
  for (const Case& c : cases) {
    Scene scene;
    const LoadResult r =
        LoadScene(scene, folder_.Write("scene.json", c.scene), types_, &catalogue_);
    ASSERT_FALSE(r) << c.scene;
    EXPECT_THAT(r.Description(), HasSubstr(c.expected)) << c.scene;
    scene.RunFrame(0.1f);
    EXPECT_TRUE(scene.roots().empty()) << c.scene;
  }
}

TEST_F(SceneLoaderTest, NamesOfCatalogueAssetsNeedACatalogue) {
  Scene scene;
  // Only the Probe on "Hud" names a template, so its handle is the one that cannot be resolved
  // when the catalogue is null.
  const LoadResult r =
      LoadScene(scene, nlohmann::json::parse(kScene), "scene.json", types_, nullptr);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.Description(), HasSubstr("Probe.marker"));
  EXPECT_THAT(r.Description(), HasSubstr("no catalogue"));
}

}  // namespace
}  // namespace engine::test
