// The inventory and the warehouse played headless through the real interface: a harvested
// crop's item landing among the products (where a tap spends nothing), an object bought into the
// inventory, taken out of its cell, cancelled (the cell stays, even through a later unrelated
// placement) and placed later; prizes sorted into their tabs, a terrain item growing the plot,
// and the warehouse window opened and closed by its buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

nlohmann::json Inventory(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["inventory"];
}
nlohmann::json Cells(PlayRun& run, const std::string& dump) {
  return Inventory(run, dump)["cells"];
}
nlohmann::json Money(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["player"]["Money"];
}
const nlohmann::json kFenceCell = {
    {"item", "Fence"}, {"name", "Забор"}, {"kind", "FromShop"}, {"container", "FromShop"}};

void ABoughtObjectWaitsInItsCell(PlayRun& run) {
  EXPECT_EQ(Cells(run, "01_start.json"), nlohmann::json::array());
  // The fence costs 15 and goes to the inventory, not onto the plot.
  EXPECT_EQ(Money(run, "02_bought.json"), 485);
  EXPECT_EQ(Cells(run, "02_bought.json"), nlohmann::json::array({kFenceCell}));
  EXPECT_TRUE(run.Object("02_bought.json", "Fence").is_null());
  EXPECT_EQ(Inventory(run, "03_inventory_open.json")["windows"]["InventoryWindow"], true);
  EXPECT_TRUE(IsPng(run.Bytes("01_inventory.png")));
}

void TakingItOutPlacesItAndCancellingKeepsIt(PlayRun& run) {
  // The tap closed the window and started the fence's placement; the cell waits.
  EXPECT_EQ(Inventory(run, "04_placing.json")["windows"]["InventoryWindow"], false);
  EXPECT_EQ(run.Dump("04_placing.json")["placement"]["current"], "Fence");
  EXPECT_EQ(Cells(run, "04_placing.json"), nlohmann::json::array({kFenceCell}));

  // Cancelled: nothing refunded (it was paid when bought), the cell stays and waits no more.
  EXPECT_EQ(run.Dump("05_cancelled.json")["placement"]["current"], nullptr);
  EXPECT_TRUE(run.Object("05_cancelled.json", "Fence").is_null());
  EXPECT_EQ(Money(run, "05_cancelled.json"), 485);
  EXPECT_EQ(Cells(run, "05_cancelled.json"), nlohmann::json::array({kFenceCell}));
  EXPECT_EQ(Inventory(run, "05_cancelled.json")["pending"], nullptr);

  // A bed bought and confirmed later does not take the fence's cell with it.
  EXPECT_EQ(run.Object("06_bed_placed.json", "Bed")["placed"], true);
  EXPECT_EQ(Money(run, "06_bed_placed.json"), 465);
  EXPECT_EQ(Cells(run, "06_bed_placed.json"), nlohmann::json::array({kFenceCell}));
}

void PlacedLaterItsCellLeaves(PlayRun& run) {
  auto fence = run.Object("07_fence_placed.json", "Fence");
  EXPECT_EQ(fence["placed"], true);
  EXPECT_TRUE(Near(fence["position"], {0, 4.5, -1}));
  EXPECT_EQ(Cells(run, "07_fence_placed.json"), nlohmann::json::array());
  EXPECT_EQ(Money(run, "07_fence_placed.json"), 465);
  EXPECT_TRUE(IsPng(run.Bytes("03_fence_placed.png")));
}

TEST(InventoryPlay, APurchaseIntoTheInventoryIsPlacedLaterFromItsCell) {
  // The game's own scene: bought in its shop, placed from its inventory.
  PlayRun run("", "tests/play/scripts/inventory_purchase.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("bought");
    ABoughtObjectWaitsInItsCell(run);
  }
  {
    SCOPED_TRACE("cancelled");
    TakingItOutPlacesItAndCancellingKeepsIt(run);
  }
  {
    SCOPED_TRACE("placed");
    PlacedLaterItsCellLeaves(run);
  }
}

TEST(InventoryPlay, AHarvestedCropsItemLandsAmongTheProducts) {
  PlayRun run("tests/play/data/test_farm.json", "tests/play/scripts/inventory_harvest.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  const nlohmann::json wheat = {
      {"item", "WheatItem"}, {"name", "Пшеница"}, {"kind", "Product"}, {"container", "Products"}};
  EXPECT_EQ(run.Object("01_ripe.json", "Wheat")["Ready"], true);
  EXPECT_EQ(Cells(run, "01_ripe.json"), nlohmann::json::array());

  // Held for a second: the crop pays its 25 and its item, once.
  EXPECT_TRUE(run.Object("02_harvested.json", "Wheat").is_null());
  EXPECT_EQ(Money(run, "02_harvested.json"), Money(run, "01_ripe.json").get<int>() + 25);
  EXPECT_EQ(Cells(run, "02_harvested.json"), nlohmann::json::array({wheat}));
  EXPECT_EQ(Inventory(run, "03_products.json")["windows"]["InventoryWindow"], true);
  EXPECT_TRUE(IsPng(run.Bytes("01_products.png")));

  // Tapped, a product has nothing to be used for: it stays, places nothing, the window stays
  // open and a notice says what it is and how many there are.
  EXPECT_EQ(Cells(run, "04_used.json"), nlohmann::json::array({wheat}));
  EXPECT_EQ(run.Dump("04_used.json")["placement"]["current"], nullptr);
  EXPECT_EQ(Inventory(run, "04_used.json")["windows"]["InventoryWindow"], true);
  const nlohmann::json widgets = run.Dump("04_used.json")["widgets"];
  EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [](const nlohmann::json& w) {
    return w.value("text", "") == "Пшеница: 1 шт.";
  }));
}

nlohmann::json TerrainScale(PlayRun& run, const std::string& dump) {
  return run.Object(dump, "Terrain")["ScaleFactor"];
}

TEST(InventoryPlay, PrizesAreSortedAndATerrainItemGrowsThePlot) {
  PlayRun run("tests/play/data/test_farm.json", "tests/play/scripts/inventory_items.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  const nlohmann::json x2 = {{"item", "TerrainX2"},
                             {"name", "Расширение участка x2"},
                             {"kind", "Booster"},
                             {"container", "Boosters"}};
  const nlohmann::json x1 = {{"item", "TerrainX1"},
                             {"name", "Расширение участка x1"},
                             {"kind", "Booster"},
                             {"container", "Boosters"}};
  const nlohmann::json diesel = {{"item", "DieselItem"},
                                 {"name", "Дизельное топливо"},
                                 {"kind", "Technic"},
                                 {"container", "Technic"}};
  EXPECT_EQ(Cells(run, "02_prizes.json"), nlohmann::json::array({x2, diesel, x1}));
  EXPECT_EQ(TerrainScale(run, "02_prizes.json"), 0);

  // The first booster is the x2: used, it grows the plot by 2 and closes the window.
  EXPECT_EQ(TerrainScale(run, "03_grown.json"), 2);
  EXPECT_EQ(Cells(run, "03_grown.json"), nlohmann::json::array({diesel, x1}));
  EXPECT_EQ(Inventory(run, "03_grown.json")["windows"]["InventoryWindow"], false);

  EXPECT_EQ(Inventory(run, "04_warehouse.json")["windows"]["WarehouseWindow"], true);
  EXPECT_EQ(Inventory(run, "05_closed.json")["windows"]["WarehouseWindow"], false);
  for (const char* shot :
       {"01_boosters.png", "02_technic.png", "03_plot_grown.png", "04_warehouse.png"}) {
    EXPECT_TRUE(IsPng(run.Bytes(shot))) << shot;
  }
}

}  // namespace
}  // namespace farm::play
