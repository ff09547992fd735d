// The inventory's content as shipped in resources/: every item record can be shown in a cell
// (a picture and a name), every kind has at least one record, a crop pays an item when it is
// collected, and every warehouse record names an object and its picture.
#include <gtest/gtest.h>

#include <set>

#include "game/farm/BuildableObject.hpp"
#include "game/farm/Item.hpp"
#include "game/inventory/ItemCell.hpp"
#include "game/inventory/ItemWarehouse.hpp"
#include "tests/game/support/ShippedCatalogue.hpp"

namespace farm {
namespace {

class ShippedInventoryContentTest : public ShippedCatalogueTest {};

TEST_F(ShippedInventoryContentTest, EveryItemHasAPictureAndANameAndEveryKindIsThere) {
  std::set<Item::Type> kinds;
  for (const Item* item : catalogue.All<Item>()) {
    SCOPED_TRACE(item->name());
    EXPECT_NE(item->Icon.get(), nullptr);
    EXPECT_FALSE(ItemCell::ShownName(*item).empty());
    kinds.insert(item->type);
  }
  // Objects bought into the inventory get their items at run time.
  EXPECT_EQ(kinds,
            (std::set<Item::Type>{Item::Type::Booster, Item::Type::Technic, Item::Type::Product}));
  for (const char* terrain : {"TerrainX1", "TerrainX2", "TerrainX3"}) {
    EXPECT_NE(catalogue.FindRecord<Item>(terrain), nullptr) << terrain;
  }
}

TEST_F(ShippedInventoryContentTest, ACropPaysAnItemWhenCollected) {
  bool crop_with_item = false;
  for (const BuildableObject* entry : catalogue.All<BuildableObject>()) {
    if (entry->objectTemplate && entry->objectTemplate->type() == Buildable::Type::Plant &&
        entry->ItemProfit != nullptr) {
      crop_with_item = true;
    }
  }
  EXPECT_TRUE(crop_with_item);
}

TEST_F(ShippedInventoryContentTest, EveryWarehouseRecordNamesAnObjectAndItsPicture) {
  const std::vector<ItemWarehouse*> records = catalogue.All<ItemWarehouse>();
  EXPECT_FALSE(records.empty());
  for (const ItemWarehouse* record : records) {
    SCOPED_TRACE(record->name());
    EXPECT_NE(record->object.get(), nullptr);
    EXPECT_NE(record->sprite.get(), nullptr);
  }
}

}  // namespace
}  // namespace farm
