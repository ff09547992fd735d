// The resource catalogue: manifest order, first-match lookups by exact name, records and
// templates read from JSON with handles resolved (forward and inside a template), and copies
// of templates whose internal handles point into the copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/engine/assets/AssetTestTypes.hpp"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Writes four small content files and a manifest, loads them with LoadCatalogue and checks what
// the catalogue then holds. The JSON texts refer to one another by name across files and reuse
// names between entries, kinds and letter cases, so a lookup that ignored order, kind or case
// would return the wrong asset. The fixture does the loading before each test. The tests then
// follow lookups, field values and handles, and the last one copies a template into a scene to see
// which handles move to the copy and which stay shared.
constexpr const char* kRecords = R"({"assets": [
  {"kind": "record", "type": "Seed", "name": "Carrot",
   "fields": {"Name": "Морковь", "Price": 10, "objectTemplate": "Carrot", "next": "Potato",
              "Preview": "carrot_icon"}},
  {"kind": "record", "type": "Seed", "name": "Potato", "fields": {"Name": "Картофель", "Price": 20}},
  {"kind": "record", "type": "Seed", "name": "Potato", "fields": {"Price": 99}}
]})";

// A handle is either a string that starts with the root's name, "Carrot/Stage1", or an object that
// names the template and gives a path below its root. The field's type decides what a name means:
// "Carrot" is the template's root object for self, but the seed record for record.
constexpr const char* kTemplates = R"({"assets": [
  {"kind": "template", "name": "Carrot", "position": [0, 0, -1],
   "components": [{"type": "Crop", "enabled": false, "fields": {
     "ready": true, "profit": 5, "growth": 1.5, "weight": 0.25, "objectName": "Морковь",
     "cell": [2, 3], "offset": [1, 2, 3], "tint": [1, 0, 0], "stage": "Sprout",
     "self": "Carrot", "marker": "Carrot/Stage1", "stages": ["Carrot/Stage1", "Carrot/Stage2"],
     "record": "Carrot"}}],
   "children": [
     {"name": "Stage1", "components": [{"type": "Marker", "fields": {"label": "one"}}]},
     {"name": "Stage2", "active": false, "position": [1, 2], "scale": [2, 2, 1]}]},
  {"kind": "template", "name": "potato",
   "components": [{"type": "Crop", "fields": {"stage": 2, "marker": {"template": "Carrot", "path": "Stage1"}}}]}
]})";

// Comes last in the manifest, so its Carrot at 777 must lose to the earlier one at 10, and its
// sprite is defined after the record that refers to it.
constexpr const char* kLaterRecords = R"({"assets": [
  {"kind": "record", "type": "Seed", "name": "Carrot", "fields": {"Price": 777}},
  {"kind": "sprite", "name": "carrot_icon"}
]})";

// GoogleTest makes a new fixture for each test, so the files are loaded afresh and a test may
// change a template without affecting another.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("records.json", kRecords);
    folder_.Write("carrot.tex", "orange pixels");
    folder_.Write("templates.json", kTemplates);
    folder_.Write("more/records.json", kLaterRecords);
    const auto manifest = folder_.Write(
        "manifest.json",
        R"({"files": ["records.json", "carrot.tex", "templates.json", "more/records.json"]})");
    const LoadResult result = LoadCatalogue(manifest, types_, catalogue_);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a half-loaded
    // catalogue.
    ASSERT_TRUE(result) << result.Description();
  }

  ContentFolder folder_;
  ContentTypes types_ = TestTypes();
  Catalogue catalogue_;
};

TEST_F(CatalogueTest, ManifestOrderAndFirstMatchByExactName) {
  std::vector<std::string> names;
  for (Asset* asset : catalogue_.assets()) {
    // The kind goes in front because names alone repeat: Carrot is both a record and a template.
    names.push_back(std::string(AssetKindName(asset->kind())) + ":" + asset->name());
  }
  EXPECT_THAT(names, ElementsAre("record:Carrot", "record:Potato", "record:Potato",
                                 "texture:carrot", "template:Carrot", "template:potato",
                                 "record:Carrot", "sprite:carrot_icon"));

  // Duplicates: the first in catalogue order wins, whichever file it came from.
  ASSERT_NE(catalogue_.FindRecord<SeedRecord>("Carrot"), nullptr);
  // Carrot is 10 and not the 777 of the last file; Potato is 20 and not the 99 of the next entry
  // in the same file.
  EXPECT_EQ(catalogue_.FindRecord<SeedRecord>("Carrot")->Price, 10);
  EXPECT_EQ(catalogue_.FindRecord<SeedRecord>("Potato")->Price, 20);
  // FindAny looks across kinds, and the Carrot record stands before the Carrot template.
  EXPECT_EQ(catalogue_.FindAny("Carrot")->kind(), AssetKind::Record);

  // Exact, case-sensitive names, within the kind asked for.
  EXPECT_EQ(catalogue_.FindTemplate("Carrot"), &catalogue_.Find<TemplateAsset>("Carrot")->root());
  // The name carrot does exist, but as a texture, so a template lookup must not return it.
  EXPECT_EQ(catalogue_.FindTemplate("carrot"), nullptr);
  EXPECT_EQ(catalogue_.FindTemplate("Potato"), nullptr);
  EXPECT_NE(catalogue_.FindTemplate("potato"), nullptr);
  EXPECT_EQ(catalogue_.Find<TestTexture>("Carrot"), nullptr);
  ASSERT_NE(catalogue_.Find<TestTexture>("carrot"), nullptr);
  EXPECT_EQ(catalogue_.Find<TestTexture>("carrot")->contents, "orange pixels");
  EXPECT_EQ(catalogue_.FindAny("CARROT"), nullptr);

  std::vector<std::int32_t> prices;
  // Unlike a lookup by name, All keeps the duplicates and returns them in catalogue order.
  for (SeedRecord* seed : catalogue_.All<SeedRecord>()) prices.push_back(seed->Price);
  EXPECT_THAT(prices, ElementsAre(10, 20, 99, 777));
}

TEST_F(CatalogueTest, RecordsAndTemplatesReadTheirFieldsAndPointForward) {
  SeedRecord& carrot = *catalogue_.FindRecord<SeedRecord>("Carrot");
  EXPECT_EQ(carrot.Name, "Морковь");
  // A later file's template and a later entry's record, both by name.
  SceneObject& carrot_template = *catalogue_.FindTemplate("Carrot");
  // The record's file is read before the templates' file, so the name can't be resolved until
  // later. As the field is a Ref to Crop, it ends at the component on the template's root.
  EXPECT_EQ(carrot.objectTemplate.get(), carrot_template.GetComponent<Crop>());
  EXPECT_EQ(carrot.next.get(), catalogue_.FindRecord<SeedRecord>("Potato"));
  // A sprite kind registered by another module, found by the Sprite type.
  ASSERT_NE(carrot.Preview.get(), nullptr);
  EXPECT_EQ(carrot.Preview.get(), catalogue_.Find<const Sprite>("carrot_icon"));
  // The test sprite is 64 by 32 pixels and its size comes out in world units, 100 pixels to the
  // unit.
  EXPECT_EQ(carrot.Preview->size(), (Vec2{0.64f, 0.32f}));

  Crop& crop = *carrot_template.GetComponent<Crop>();
  EXPECT_FALSE(crop.enabled());
  EXPECT_TRUE(crop.ready);
  EXPECT_EQ(crop.profit, 5);
  EXPECT_FLOAT_EQ(crop.growth, 1.5f);
  EXPECT_DOUBLE_EQ(crop.weight, 0.25);
  EXPECT_EQ(crop.objectName, "Морковь");
  EXPECT_EQ(crop.cell, (Vec2{2, 3}));
  EXPECT_EQ(crop.offset, (Vec3{1, 2, 3}));
  // The JSON gives three numbers for the colour; the missing alpha becomes 1.
  EXPECT_EQ(crop.tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(crop.stage, Stage::Sprout);
  EXPECT_EQ(crop.record.get(), &carrot);
  EXPECT_EQ(carrot_template.transform().localPosition(), (Vec3{0, 0, -1}));
  SceneObject& stage2 = *carrot_template.Find("Stage2");
  EXPECT_FALSE(stage2.activeSelf());
  // A position of two numbers, [1, 2], leaves z at 0.
  EXPECT_EQ(stage2.transform().localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(stage2.transform().localScale(), (Vec3{2, 2, 1}));

  // Enumerations by number; a handle into another template of the file.
  Crop& potato = *catalogue_.FindTemplate("potato")->GetComponent<Crop>();
  EXPECT_EQ(potato.stage, Stage::Mature);
  // This handle leads to the Marker in the Carrot template itself, not to a copy of it.
  EXPECT_EQ(potato.marker.get(), carrot_template.Find("Stage1")->GetComponent<Marker>());
}

TEST_F(CatalogueTest, TemplateHandlesPointIntoItsOwnTreeAndIntoEveryCopy) {
  SceneObject& original = *catalogue_.FindTemplate("Carrot");
  Crop& crop = *original.GetComponent<Crop>();
  SceneObject& stage1 = *original.Find("Stage1");
  EXPECT_EQ(crop.self.get(), &original);
  EXPECT_EQ(crop.marker.get(), stage1.GetComponent<Marker>());
  ASSERT_EQ(crop.stages.size(), 2u);
  EXPECT_EQ(crop.stages[0].get(), &stage1.transform());
  EXPECT_EQ(crop.stages[1].get(), &original.Find("Stage2")->transform());

  // Values written into the template at run time are copied too.
  crop.profit = 42;
  Scene scene;
  SceneObject& plot = scene.CreateObject("Plot");
  // Crop's handles are compared with objects found in the copy, so one left pointing at the
  // template would show up below.
  SceneObject& copy = scene.Copy(original, &plot, Vec3{5, 5, 0});
  Crop& twin = *copy.GetComponent<Crop>();
  SceneObject& twin_stage1 = *copy.Find("Stage1");
  EXPECT_EQ(twin.self.get(), &copy);
  EXPECT_EQ(twin.marker.get(), twin_stage1.GetComponent<Marker>());
  ASSERT_EQ(twin.stages.size(), 2u);
  EXPECT_EQ(twin.stages[0].get(), &twin_stage1.transform());
  EXPECT_EQ(twin.stages[1].get(), &copy.Find("Stage2")->transform());
  // Assets stay shared.
  EXPECT_EQ(twin.record.get(), crop.record.get());
  EXPECT_EQ(twin.profit, 42);
  // The position passed to Copy replaces the template's own (0, 0, -1); adding the two would give
  // z = -1.
  EXPECT_EQ(copy.transform().position(), (Vec3{5, 5, 0}));

  // The template runs no hooks; the copy ran its creation hooks inside the copy.
  EXPECT_EQ(crop.created, 0);
  // The counters aren't listed in Fields and start at 0 in each component, so a 1 in the copy
  // comes from its own hook. The template's Crop is disabled, which doesn't keep the copy's hook
  // from running.
  EXPECT_EQ(stage1.GetComponent<Marker>()->created, 0);
  EXPECT_EQ(twin.created, 1);
  EXPECT_EQ(twin_stage1.GetComponent<Marker>()->created, 1);

  // The copy's handles don't lead back into the template once the copy goes.
  scene.Destroy(copy);
  // Runs a frame so that any part of the destruction left to the frame is done before the check.
  // The references into the copy must not be used after this.
  scene.RunFrame(0.1f);
  EXPECT_EQ(crop.marker.get(), stage1.GetComponent<Marker>());
}

}  // namespace
}  // namespace engine::test
