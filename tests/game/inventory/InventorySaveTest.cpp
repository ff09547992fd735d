// The inventory's part of the save document: one element per cell in order ("Item" with the
// record's name, "FromShop" with the template's and the picture's texture's names), and the
// rebuild of one cell per element, which skips names the catalogue does not know.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "engine/platform/Log.hpp"
#include "tests/game/inventory/InventoryScene.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Turns an inventory into XML and back and compares the results as text and as cells. Printed lets
// GetElement append to a DATA node that already has a child, and Parsed reads such text so that a
// test can pass the children to Load one by one. Saving writes asset names, and loading looks them
// up in the catalogue of the scene it runs in, so the names given in InventoryScene must match the
// strings here. The remaining tests cover names without a match and elements that belong to other
// parts of the save.
std::string Printed(const InventoryManager& inventory) {
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("DATA");
  // A node that is already there shows that GetElement adds after existing content and leaves it
  // alone.
  data.append_child("CScaFact").text().set("0");
  inventory.GetElement(data);
  std::ostringstream out;
  // A fixed indent and no XML declaration make the text exact enough to compare with a literal.
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

pugi::xml_document Parsed(const std::string& text) {
  pugi::xml_document doc;
  // A parse failure is reported without stopping, so the caller still gets a document, perhaps an
  // empty one.
  EXPECT_TRUE(doc.load_string(text.c_str()));
  return doc;
}

TEST(InventorySave, WritesOneElementPerCellInOrderAfterWhatIsThere) {
  InventoryScene t;
  t.inventory->AddObject(t.booster);
  t.BuyIntoInventory(*t.fence, t.shopPicture.get());
  t.inventory->AddObject(t.tractor);
  t.inventory->AddObject(t.wheat);

  // The order is that of arrival and not grouped by kind, so the bought fence stays second. The
  // names are those of the assets: "Fence" is the template's root and not the name shown in the
  // cell.
  EXPECT_EQ(Printed(*t.inventory),
            "<DATA>\n"
            "  <CScaFact>0</CScaFact>\n"
            "  <Item>Fertilizer</Item>\n"
            "  <FromShop Name=\"Fence\" Sprite=\"fence_icon\" />\n"
            "  <Item>TractorItem</Item>\n"
            "  <Item>WheatItem</Item>\n"
            "</DATA>\n");
}

TEST(InventorySave, AnEmptyInventoryWritesNothing) {
  InventoryScene t;
  EXPECT_EQ(Printed(*t.inventory), "<DATA>\n  <CScaFact>0</CScaFact>\n</DATA>\n");
}

TEST(InventorySave, ReloadingGivesTheSameCellsInTheSameContainers) {
  // Just this string outlives the inner block. The first scene is gone before the second is made,
  // so the cells can't be rebuilt from anything but the text, and the static pointers belong to
  // one scene at a time.
  std::string saved;
  {
    InventoryScene before;
    before.inventory->AddObject(before.booster);
    before.inventory->AddObject(before.tractor);
    before.inventory->AddObject(before.wheat);
    before.BuyIntoInventory(*before.fence, before.shopPicture.get());
    saved = Printed(*before.inventory);
  }
  InventoryScene t;
  const pugi::xml_document doc = Parsed(saved);
  for (const pugi::xml_node& element : doc.child("DATA").children()) {
    t.inventory->Load(element);
  }

  ASSERT_EQ(t.inventory->Objects.size(), 4u);
  // These are the second scene's own records, found by name, since the first scene's no longer
  // exist.
  EXPECT_EQ(t.Cell(0).item.get(), t.booster);
  EXPECT_EQ(t.Cell(1).item.get(), t.tractor);
  EXPECT_EQ(t.Cell(2).item.get(), t.wheat);
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Boosters), ElementsAre("Удобрение"));
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Technic), ElementsAre("Трактор"));
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->Products), ElementsAre("Пшеница"));
  EXPECT_THAT(InventoryScene::Shown(*t.inventory->FromShop), ElementsAre("Забор"));

  const ItemCell& bought = t.Cell(3);
  EXPECT_EQ(bought.item->buildable.get(), t.fence);
  EXPECT_EQ(bought.type, Item::Type::FromShop);
  // The picture is the whole texture of the former one, centred.
  const engine::Sprite* icon = bought.Icon->sprite();
  ASSERT_NE(icon, nullptr);
  // The save holds the texture's name alone, so a new sprite is made over all of its 40 by 20
  // pixels.
  EXPECT_EQ(icon->texture(), t.fenceTexture->texture());
  EXPECT_EQ(icon->rect().w, 40);
  EXPECT_EQ(icon->rect().h, 20);
  EXPECT_EQ(icon->pivot(), (engine::Vec2{0.5f, 0.5f}));
  // Written again, the document is the same.
  EXPECT_EQ(Printed(*t.inventory), saved);
}

TEST(InventorySave, ANameTheCatalogueDoesNotKnowSkipsThatCellWithALogLine) {
  struct Case {
    const char* element;
    const char* logged;
  };
  // In the third case the template is known and the picture is not, so the log line names the
  // picture. The last two show that items and templates are looked up separately.
  const Case cases[] = {
      {"<Item>Nope</Item>", "Nope"},
      {"<FromShop Name=\"Nope\" Sprite=\"fence_icon\" />", "Nope"},
      {"<FromShop Name=\"Fence\" Sprite=\"nope\" />", "nope"},
      // An item record's name is not a template's, nor a template's an item's.
      {"<FromShop Name=\"WheatItem\" Sprite=\"fence_icon\" />", "WheatItem"},
      {"<Item>Fence</Item>", "Fence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // A new scene for each case starts with an empty inventory, so the one cell counted below must
    // come from this document.
    InventoryScene t;
    const pugi::xml_document doc =
        Parsed(std::string("<DATA>") + c.element + "<Item>WheatItem</Item></DATA>");
    // The capture starts after the scene is built, so the single line expected below comes from
    // loading.
    engine::LogCapture log;
    for (const pugi::xml_node& element : doc.child("DATA").children()) {
      t.inventory->Load(element);
    }
    // The rebuild goes on with the next element.
    ASSERT_EQ(t.inventory->Objects.size(), 1u);
    EXPECT_EQ(t.Cell(0).item.get(), t.wheat);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr(c.logged));
  }
}

TEST(InventorySave, OtherElementsAreNotTheInventorys) {
  InventoryScene t;
  // Load is given all the children of DATA, including those meant for other parts of the game, and
  // must pass over them without making a cell.
  const pugi::xml_document doc =
      Parsed("<DATA><PlayerStats Money=\"1\" /><CScaFact>2</CScaFact></DATA>");
  for (const pugi::xml_node& element : doc.child("DATA").children()) {
    t.inventory->Load(element);
  }
  EXPECT_THAT(t.inventory->Objects, IsEmpty());
}

}  // namespace
}  // namespace farm
