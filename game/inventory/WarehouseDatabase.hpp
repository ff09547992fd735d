// WarehouseDatabase: the registry of warehouse records, in order of registration; the scene
// gives its first entries.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "game/inventory/ItemWarehouse.hpp"

namespace farm {

// One registered record (a list entry of the scene: {"item": "WheatStore"}).
struct WarehouseEntry {
  engine::AssetRef<ItemWarehouse> item;

  template <class V>
  void Fields(V& v) {
    v("item", item);
  }
};

class WarehouseDatabase : public engine::ComponentOf<WarehouseDatabase> {
 public:
  static constexpr const char* kTypeName = "WarehouseDatabase";

  // The single instance.
  static inline WarehouseDatabase* warehouse = nullptr;

  engine::RecordList<WarehouseEntry> items;

  // Registers `item` (the same record may be registered more than once).
  void AddInWarehouse(ItemWarehouse* item) { items.items.push_back({item}); }

  void OnCreate() override { warehouse = this; }
  void OnDestroyed() override {
    if (warehouse == this) warehouse = nullptr;
  }

  template <class V>
  void Fields(V& v) {
    v("items", items);
  }
};

}  // namespace farm
