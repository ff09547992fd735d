// The farm objects as content files author them: records and templates read through their
// field lists by the catalogue loader, sprites named by asset name, and copies of the templates
// that point into themselves and carry what was written into the template at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/FarmTypes.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

// Two JSON texts, one of records and one of templates, describe a small farm that each test writes
// to disk beside generated pictures and loads through the real catalogue loader. The fixture does
// this in SetUp, so a test body starts with a filled catalogue and looks its objects up by name.
// The texts refer to each other: CarrotSeeds names the Carrot template, whose Plant names
// CarrotSeeds back. One test checks the loaded values and links, the other copies templates into
// the scene and checks what the copies point at.
constexpr const char* kRecords = R"({"assets": [
  {"kind": "record", "type": "Item", "name": "CarrotItem",
   "fields": {"Icon": "carrot_mature", "Name": "Морковь", "type": "Product"}},
  {"kind": "record", "type": "Item", "name": "Grow1", "fields": {"Name": "Удобрение", "type": 0}},
  {"kind": "record", "type": "Item", "name": "Grow2", "fields": {"Name": "Удобрение+"}},
  {"kind": "record", "type": "BuildableObject", "name": "CarrotSeeds",
   "fields": {"Name": "Морковь", "Price": 15, "crystalPrice": false, "Profit": 30,
              "CrystalProfit": false, "Exp": 4, "ItemProfit": "CarrotItem", "MinLevel": 2,
              "objectTemplate": "Carrot", "Preview": "carrot_seeds"}},
  {"kind": "record", "type": "BuildableObject", "name": "BedEntry",
   "fields": {"Name": "Грядка", "Price": 5, "objectTemplate": "Bed", "Preview": "bed"}}
]})";

// Written the way the shop would leave them before the game writes its produce in.
constexpr const char* kTemplates = R"({"assets": [
  {"kind": "template", "name": "Carrot",
   "components": [
     {"type": "Collider", "fields": {"size": [0.6, 0.6], "isTrigger": true}},
     {"type": "Plant", "enabled": false,
      "fields": {"SeedsSR": "Carrot/Seeds", "SproutSR": "Carrot/Sprout",
                 "MatureSR": "Carrot/Mature", "DrySR": "Carrot/Dry",
                 "GrowthTimeSec": 30, "DryTimeSec": 12.5, "ObjectName": "Морковка",
                 "buildableObject": "CarrotSeeds"}}],
   "children": [
     {"name": "Seeds", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "carrot_seeds", "sortingOrder": 4}}]},
     {"name": "Sprout", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "carrot_sprout"}}]},
     {"name": "Mature", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "carrot_mature"}}]},
     {"name": "Dry", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "carrot_dry"}}]}]},
  {"kind": "template", "name": "Bed",
   "components": [
     {"type": "SpriteRenderer", "fields": {"sprite": "bed", "sortingOrder": 3}},
     {"type": "Collider", "fields": {"isTrigger": true}},
     {"type": "Body2D"},
     {"type": "PlantBase", "enabled": false,
      "fields": {"BuildingSprite": "bed", "ObjectName": "Грядка", "buildableObject": "BedEntry"}}]},
  {"kind": "template", "name": "Mill",
   "components": [
     {"type": "SpriteRenderer", "fields": {"sprite": "bed"}},
     {"type": "Building", "enabled": false,
      "fields": {"BuildingSprite": "carrot_dry", "BuildingTimeSec": 42, "ObjectName": "Мельница"}}]},
  {"kind": "template", "name": "Tile",
   "components": [
     {"type": "Collider", "fields": {"shape": "Polygon", "points": [[0, -0.5], [1, 0], [0, 0.5], [-1, 0]]}},
     {"type": "Cell", "fields": {"x1": "Grow1", "x2": "Grow2", "x3": null}}]}
]})";

// A raw string ends at the first parenthesis followed by a quote, so the quote after fill= belongs
// to the SVG text and its closing partner opens the last piece. For #c06020 the result reads
// fill="#c06020".
std::string Svg(const char* colour) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)") +
         R"(<rect width="40" height="20" fill=")" + colour + R"("/></svg>)";
}

// Gives every test its own content folder and its own catalogue, so a value one test writes into a
// template cannot reach another test.
class FarmContentTest : public FarmSceneFixture {
 protected:
  void SetUp() override {
    FarmSceneFixture::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The running test's name is part of the path, so tests running at the same time in separate
    // processes do not delete or overwrite each other's files.
    root_ = std::filesystem::path(FARM_BINARY_DIR) / "test-content" /
            (std::string("FarmContentTest.") + info->name());
    // Clears what an earlier run left behind. The folders must then exist before the first Write,
    // because an output stream creates a file but not its directory.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "sprites");
    for (const char* name :
         {"carrot_seeds", "carrot_sprout", "carrot_mature", "carrot_dry", "bed"}) {
      // All five pictures have the same colour and size, so the tests tell sprites apart by their
      // asset name and pointer, not by how they look.
      Write(std::string("sprites/") + name + ".svg", Svg("#c06020"));
    }
    Write("records.json", kRecords);
    Write("templates.json", kTemplates);
    // The manifest lists records.json first and templates.json last, although the records name
    // sprites and templates from later entries. The tests therefore also cover references to
    // assets that come later in the list.
    Write("manifest.json",
          R"({"files": ["records.json", "sprites/carrot_seeds.svg", "sprites/carrot_sprout.svg",
                        "sprites/carrot_mature.svg", "sprites/carrot_dry.svg",
                        "sprites/bed.svg", "templates.json"]})");

    // The JSON names its types by string, so they have to be registered before the catalogue is
    // loaded.
    engine::ContentTypes types;
    engine::RegisterPhysicsTypes(types);
    engine::RegisterDrawingContent(types);
    RegisterFarmTypes(types);
    const engine::LoadResult loaded =
        engine::LoadCatalogue(root_ / "manifest.json", types, catalogue);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a failed load is reported
    // once with the loader's description.
    ASSERT_TRUE(loaded) << loaded.Description();
  }

  void Write(const std::string& relative, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(root_ / relative) << text;
  }
  const engine::Sprite* SpriteNamed(const char* name) const {
    return catalogue.Find<const engine::Sprite>(name);
  }
  // Returns the catalogue's own template, not a copy: what a test writes through it shows up in
  // copies made later. EXPECT is used because the ASSERT macros only work in functions returning
  // void.
  engine::SceneObject& Template(const char* name) const {
    engine::SceneObject* found = catalogue.FindTemplate(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  engine::Catalogue catalogue;

 private:
  std::filesystem::path root_;
};

TEST_F(FarmContentTest, RecordsReadEveryFieldAndNameTheirSpritesItemsAndTemplates) {
  const auto* seeds = catalogue.FindRecord<BuildableObject>("CarrotSeeds");
  const auto* carrot_item = catalogue.FindRecord<Item>("CarrotItem");
  ASSERT_NE(seeds, nullptr);
  ASSERT_NE(carrot_item, nullptr);
  // Without this check a missing sprite would give null, and a null Preview would then compare
  // equal to it.
  ASSERT_NE(SpriteNamed("carrot_seeds"), nullptr);

  EXPECT_EQ(seeds->Name, "Морковь");
  EXPECT_EQ(seeds->Price, 15);
  EXPECT_EQ(seeds->Profit, 30);
  EXPECT_EQ(seeds->Exp, 4);
  EXPECT_EQ(seeds->MinLevel, 2);
  EXPECT_EQ(seeds->ItemProfit.get(), carrot_item);
  EXPECT_EQ(seeds->Preview.get(), SpriteNamed("carrot_seeds"));
  // The record names a whole template, but the field holds that template's Plant component.
  EXPECT_EQ(seeds->objectTemplate.get(), Template("Carrot").GetComponent<Plant>());

  EXPECT_EQ(carrot_item->Icon.get(), SpriteNamed("carrot_mature"));
  EXPECT_EQ(carrot_item->type, Item::Type::Product);

  // The bed's and the mill's pictures, and the tile's scaling items.
  EXPECT_EQ(Template("Bed").GetComponent<PlantBase>()->BuildingSprite.get(), SpriteNamed("bed"));
  const Building& mill = *Template("Mill").GetComponent<Building>();
  EXPECT_EQ(mill.BuildingSprite.get(), SpriteNamed("carrot_dry"));
  EXPECT_EQ(mill.BuildingTimeSec, 42);
  const Cell& tile = *Template("Tile").GetComponent<Cell>();
  EXPECT_EQ(tile.x1.get(), catalogue.FindRecord<Item>("Grow1"));
  EXPECT_EQ(tile.x2.get(), catalogue.FindRecord<Item>("Grow2"));
  // Tile writes x3 as an explicit null, which must load as an empty reference and not as an error.
  EXPECT_EQ(tile.x3.get(), nullptr);
}

TEST_F(FarmContentTest, ACopiedCropPointsIntoItselfAndCarriesTheProduceWrittenIntoItsTemplate) {
  engine::SceneObject& carrot_template = Template("Carrot");
  Plant& original = *carrot_template.GetComponent<Plant>();
  // The shop writes each record's produce, and the record itself, into its template.
  const auto* seeds = catalogue.FindRecord<BuildableObject>("CarrotSeeds");
  Item* carrot_item = catalogue.FindRecord<Item>("CarrotItem");
  original.set_Profit(seeds->Profit);
  // The record says false here, so a true on the copy can only have come from the template.
  original.set_CrystallProfit(true);
  original.set_ItemProfit(carrot_item);

  Plant& crop = *scene.Copy(carrot_template, nullptr).GetComponent<Plant>();

  EXPECT_FALSE(crop.enabled());
  EXPECT_EQ(crop.GrowthTimeSec, 30);
  // 12.5 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(crop.DryTimeSec, 12.5f);
  EXPECT_EQ(crop.objectName(), "Морковка");
  EXPECT_EQ(crop.Profit(), 30);
  EXPECT_TRUE(crop.CrystallProfit());
  EXPECT_EQ(crop.ItemProfit(), carrot_item);
  EXPECT_EQ(crop.buildableObject.get(), seeds);

  struct Stage {
    const char* child;
    // A pointer to member lets the loop read the same field from both the copy and the template.
    engine::Ref<engine::SpriteRenderer> Plant::*field;
    const char* sprite;
  };
  const Stage stages[] = {{"Seeds", &Plant::SeedsSR, "carrot_seeds"},
                          {"Sprout", &Plant::SproutSR, "carrot_sprout"},
                          {"Mature", &Plant::MatureSR, "carrot_mature"},
                          {"Dry", &Plant::DrySR, "carrot_dry"}};
  for (const Stage& stage : stages) {
    SCOPED_TRACE(stage.child);
    engine::SpriteRenderer* renderer = (crop.*stage.field).get();
    ASSERT_NE(renderer, nullptr);
    // Each reference must lead to the copy's own child. Had the copy kept the template's pointers,
    // this and the next check would fail.
    EXPECT_EQ(&renderer->object(), crop.object().Find(stage.child));
    EXPECT_NE(renderer, (original.*stage.field).get());
    // Unlike the renderers, the sprite is shared: copy and template show the same catalogue asset.
    EXPECT_EQ(renderer->sprite(), SpriteNamed(stage.sprite));
  }
  // The creation hook ran on the copy only: the seeds show, the later stages are off.
  EXPECT_EQ(crop.spriteRenderer(), crop.SeedsSR.get());
  EXPECT_TRUE(crop.SeedsSR->enabled());
  EXPECT_FALSE(crop.SproutSR->enabled());
  // The template's sprout is still on, so the copy's was switched off on the copy alone.
  EXPECT_TRUE(original.SproutSR->enabled());

  PlantBase& bed = *scene.Copy(Template("Bed"), nullptr).GetComponent<PlantBase>();
  // The bed's JSON names no renderer, yet the copy must end up with the one on its own object.
  EXPECT_EQ(bed.spriteRenderer(), bed.object().GetComponent<engine::SpriteRenderer>());
  EXPECT_EQ(bed.BuildingSprite.get(), SpriteNamed("bed"));
  EXPECT_EQ(bed.buildableObject.get(), catalogue.FindRecord<BuildableObject>("BedEntry"));
  EXPECT_FALSE(bed.OccupedBy);
}

}  // namespace
}  // namespace farm
