/*
 * Registers a callback that turns the live inventory into JSON for the state dump. Nothing is read
 * at registration: the manager, the cells and the windows are looked up each time the callback
 * runs. It goes over the cell list twice, first for every cell and then for the shown cell of each
 * pile.
 */
#include "game/inventory/InventoryDump.hpp"

#include <string>

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "game/farm/Buildable.hpp"
#include "game/inventory/InventoryManager.hpp"
#include "game/inventory/WaregouseWindow.hpp"

namespace farm {

namespace {

const char* KindName(Item::Type type) {
  switch (type) {
    case Item::Type::Booster:
      return "Booster";
    case Item::Type::Technic:
      return "Technic";
    case Item::Type::Product:
      return "Product";
    case Item::Type::FromShop:
      return "FromShop";
  }
  return "Unknown";
}

nlohmann::json CellEntry(const ItemCell& cell) {
  const Item* item = cell.item.get();
  std::string record = item != nullptr ? item->name() : std::string();
  // An object bought into the inventory is known by its template.
  if (record.empty() && item != nullptr && item->buildable) {
    record = item->buildable->object().name();
  }
  const engine::SceneObject* container = cell.object().parent();
  return {{"item", record},
          {"name", cell.Name ? cell.Name->text : std::string()},
          {"kind", KindName(cell.type)},
          {"container", container != nullptr ? container->name() : std::string()}};
}

}  // namespace

void AddInventoryDump(engine::StateDump& dump) {
  dump.AddSection("inventory", [](const engine::Scene& scene) -> nlohmann::json {
    const InventoryManager* inventory = InventoryManager::instance.get();
    // Without an inventory the whole section is null, which differs from an empty inventory: that
    // one still gives an object with empty lists.
    if (inventory == nullptr) return nullptr;
    nlohmann::json cells = nlohmann::json::array();
    for (const auto& ref : inventory->Objects) {
      if (const ItemCell* cell = ref.get()) cells.push_back(CellEntry(*cell));
    }
    nlohmann::json windows = nlohmann::json::object();
    for (const engine::Component* component : scene.components()) {
      if (const auto* window = dynamic_cast<const WaregouseWindow*>(component)) {
        // Keyed by object name, so of two windows with the same name the later one overwrites the
        // earlier.
        windows[window->object().name()] = window->Opened();
      }
    }
    // Items a tap can't use show as one cell per kind: the record, and the count it shows.
    nlohmann::json piles = nlohmann::json::array();
    // Hidden cells of a pile fail the active test: three cells of one record give one entry here,
    // but three in the first list.
    for (const auto& ref : inventory->Objects) {
      const ItemCell* cell = ref.get();
      if (cell == nullptr || cell->item == nullptr || ItemCell::Usable(*cell->item) ||
          !cell->object().activeSelf()) {
        continue;
      }
      // The first number is counted from the list and the second is the text on the cell, so a
      // stale label shows up as a difference.
      piles.push_back({{"item", cell->item->name()},
                       {"cells", inventory->CountOf(cell->item.get())},
                       {"count", cell->CountT ? cell->CountT->text : std::string()}});
    }
    const ItemCell* pending = inventory->pendingRemoval();
    // Null means that no cell waits; an empty string means that one waits but has no name text.
    return {{"cells", cells},
            {"pending", pending != nullptr
                            ? nlohmann::json(pending->Name ? pending->Name->text : std::string())
                            : nlohmann::json(nullptr)},
            {"windows", windows},
            {"piles", piles}};
  });
}

}  // namespace farm
