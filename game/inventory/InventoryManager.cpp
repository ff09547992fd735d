/*
 * Turns events and saved elements into cells, and takes the cells away again when they are used.
 * Every way in ends in AddObject, which copies the template, puts the copy into its container and
 * lists it in Objects. Counting, piling and saving all read that list, so a cell has to be in it
 * to exist for them. Removal starts in DeleteObject and ends in Remove, either at once or after a
 * confirmed placement, with pending_ holding the waiting cell in between.
 */
#include "game/inventory/InventoryManager.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/assets/Catalogue.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/inventory/ItemGrid.hpp"

namespace farm {

engine::Ref<InventoryManager> InventoryManager::instance;

namespace {

// An item made at run time for an object bought into the inventory, with the picture made for
// it when it was rebuilt from the save (the catalogue owns every other picture).
struct MadeItem {
  Item item;
  std::shared_ptr<const engine::Sprite> icon;
};

std::shared_ptr<Item> MakeItem(Buildable& buildable, const engine::Sprite* icon,
                               std::shared_ptr<const engine::Sprite> owned_icon = nullptr) {
  auto made = std::make_shared<MadeItem>();
  made->icon = std::move(owned_icon);
  made->item.FillInfo(icon, buildable.objectName(), Item::Type::FromShop, &buildable);
  // The aliasing constructor: the result points at the item but shares ownership of the whole
  // MadeItem, so an owned picture lives as long as the item that points at it.
  return std::shared_ptr<Item>(made, &made->item);
}

}  // namespace

void InventoryManager::OnCreate() {
  instance = engine::Ref<InventoryManager>(this);
}

void InventoryManager::OnDestroyed() {
  events_.Clear();
  // Cleared only by the instance that holds it; if another manager has taken the place since, its
  // reference stays.
  if (instance.get() == this) instance = nullptr;
}

void InventoryManager::OnFirstFrame() {
  // All subscriptions go through events_, so the one Clear in OnDestroyed ends them, including
  // those of a placement still waiting.
  events_.Add(EventsManager::GetItemHandler, this, &InventoryManager::AddPrize);
  events_.Add(EventsManager::onCollected, this, &InventoryManager::AddCollected);
  events_.Add(EventsManager::onBuildableToInventory, this, &InventoryManager::AddBought);
  events_.Add(EventsManager::OpenWindowHandler, this, &InventoryManager::ClearInfo);
}

void InventoryManager::ClearInfo(Window* /*window*/) {
  if (engine::Text* info = ItemInfoT.get()) info->text.clear();
}

// ---- Adding.

ItemCell* InventoryManager::AddObject(Item* item) {
  if (item == nullptr || !CellTemplate) return nullptr;
  engine::SceneObject& copy = scene().Copy(CellTemplate->object(), &object());
  ItemCell* cell = copy.GetComponent<ItemCell>();
  cell->FillInfo(item);
  const bool piled = !ItemCell::Usable(*item);
  // Hidden before it joins its container, so the grid keeps no slot for it.
  if (piled && ShownCellOf(item) != nullptr) copy.SetActive(false);
  DistributeCell(*cell);
  // Listed only now, so the search for a shown cell above saw just the earlier ones, and before
  // Restack, so the count includes it. For a second cell of a record the copy stays hidden and the
  // first cell shows 2.
  Objects.emplace_back(cell);
  if (piled) Restack(item);
  return cell;
}

std::size_t InventoryManager::CountOf(const Item* item) const {
  std::size_t count = 0;
  for (const engine::Ref<ItemCell>& ref : Objects) {
    const ItemCell* cell = ref.get();
    // Cells match by the item's address, not its name, so two items made at run time for the same
    // template are counted apart. A cell already marked for destruction no longer counts.
    if (cell != nullptr && cell->item.get() == item && !cell->object().PendingDestroy()) ++count;
  }
  return count;
}

void InventoryManager::ShowInfo(const Item& item) {
  if (engine::Text* info = ItemInfoT.get()) {
    info->text = ItemCell::ShownName(item) + ": " + std::to_string(CountOf(&item)) + " шт.";
  }
}

ItemCell* InventoryManager::ShownCellOf(const Item* item) const {
  for (const engine::Ref<ItemCell>& ref : Objects) {
    ItemCell* cell = ref.get();
    if (cell != nullptr && cell->item.get() == item && cell->object().activeSelf() &&
        !cell->object().PendingDestroy()) {
      return cell;
    }
  }
  return nullptr;
}

void InventoryManager::Restack(const Item* item) {
  ItemCell* shown = ShownCellOf(item);
  if (shown == nullptr) {
    // The shown cell went: the next of the pile takes its place.
    for (const engine::Ref<ItemCell>& ref : Objects) {
      ItemCell* cell = ref.get();
      if (cell == nullptr || cell->item.get() != item || cell->object().PendingDestroy()) continue;
      shown = cell;
      // Activated before the layout runs, because the grid kept no slot for the cell while it was
      // hidden.
      cell->object().SetActive(true);
      if (engine::SceneObject* container = cell->object().parent()) {
        if (auto* grid = container->GetComponent<ItemGrid>()) grid->Relayout();
      }
      break;
    }
  }
  // Still null here only when no cell of the pile is left, and then there is no label to update.
  if (shown != nullptr) shown->ShowCount(CountOf(item));
}

ItemCell* InventoryManager::AddMadeItem(std::shared_ptr<Item> made) {
  ItemCell* cell = AddObject(made.get());
  // Handed over so that the item outlives this call. If no cell was made, the item and any picture
  // it owns go when the function returns.
  if (cell != nullptr) cell->Hold(std::move(made));
  return cell;
}

void InventoryManager::DistributeCell(ItemCell& cell) {
  // Announced before the container is looked up, so a kind without a container is announced too.
  // AddObject lists the cell only after this call, so a handler that asks for the count doesn't
  // get the new cell yet. Cells rebuilt by Load pass through here as well.
  EventsManager::OnItemGetting(cell.item.get());
  engine::Transform* container = ContainerOf(cell.type);
  if (container == nullptr) return;
  cell.object().SetParent(&container->object());
  if (auto* grid = container->object().GetComponent<ItemGrid>()) grid->PlaceLast();
}

engine::Transform* InventoryManager::ContainerOf(Item::Type type) const {
  switch (type) {
    case Item::Type::Booster:
      return Boosters.get();
    case Item::Type::Technic:
      return Technic.get();
    case Item::Type::Product:
      return Products.get();
    case Item::Type::FromShop:
      return FromShop.get();
  }
  return nullptr;
}

void InventoryManager::AddPrize(engine::Component* /*sender*/, Item* item) {
  AddObject(item);
}

void InventoryManager::AddCollected(Buildable* buildable) {
  if (buildable != nullptr && buildable->ItemProfit() != nullptr) {
    AddObject(buildable->ItemProfit());
  }
}

void InventoryManager::AddBought(Buildable* buildable, const engine::Sprite* icon) {
  if (buildable == nullptr) return;
  // Without the buy window's picture the cell shows the shop's picture of the entry.
  if (icon == nullptr && buildable->buildableObject != nullptr) {
    icon = buildable->buildableObject->Preview.get();
  }
  AddMadeItem(MakeItem(*buildable, icon));
}

// ---- Removing.

void InventoryManager::DeleteObject(ItemCell& itemCell) {
  const auto listed = std::find_if(Objects.begin(), Objects.end(),
                                   [&itemCell](const auto& c) { return c.get() == &itemCell; });
  // A cell that is no longer listed is ignored, so a second call for a cell already removed does
  // nothing.
  if (listed == Objects.end()) return;
  if (itemCell.type != Item::Type::FromShop) {
    Remove(itemCell);
    return;
  }
  // Asking again for the cell that already waits must not subscribe the two handlers a second
  // time.
  if (pending_.get() == &itemCell) return;
  // One object is placed at a time: a cell still waiting stays in the inventory.
  pending_ = engine::Ref<ItemCell>(&itemCell);
  events_.Add(EventsManager::onConfirmBuild, this, &InventoryManager::RemovePending);
  events_.Add(EventsManager::onCancelBuild, this, &InventoryManager::DropPending);
}

void InventoryManager::RemovePending() {
  events_.Remove(EventsManager::onConfirmBuild, this, &InventoryManager::RemovePending);
  events_.Remove(EventsManager::onCancelBuild, this, &InventoryManager::DropPending);
  ItemCell* cell = pending_.get();
  // Emptied before the removal, so pendingRemoval no longer returns a cell that is being
  // destroyed. The cell may also have gone while it waited, hence the check below.
  pending_ = nullptr;
  if (cell != nullptr) Remove(*cell);
}

// A cancelled placement keeps the item: no cell disappears at a later, unrelated confirmation.
void InventoryManager::DropPending(std::int32_t /*price*/, bool /*crystal*/) {
  events_.Remove(EventsManager::onConfirmBuild, this, &InventoryManager::RemovePending);
  events_.Remove(EventsManager::onCancelBuild, this, &InventoryManager::DropPending);
  pending_ = nullptr;
}

void InventoryManager::Remove(ItemCell& cell) {
  // Taken off the list first, so the count and the search in Restack can't find it. References
  // whose cells are already gone are dropped in the same pass.
  std::erase_if(Objects, [&cell](const auto& c) { return c.get() == &cell || !c; });
  engine::SceneObject& gone = cell.object();
  // Container and item are read while the cell is still whole, since both are needed after
  // Destroy.
  engine::SceneObject* container = gone.parent();
  const Item* item = cell.item.get();
  const bool piled = item != nullptr && !ItemCell::Usable(*item);
  scene().Destroy(gone);
  if (container != nullptr) {
    if (auto* grid = container->GetComponent<ItemGrid>()) grid->CloseGapOf(gone);
  }
  // With the shown cell of a pile of three removed, the next listed cell becomes the shown one and
  // its label says 2.
  if (piled) Restack(item);
}

// ---- The save document.

void InventoryManager::GetElement(pugi::xml_node parent) const {
  for (const engine::Ref<ItemCell>& ref : Objects) {
    const ItemCell* cell = ref.get();
    if (cell == nullptr || cell->item == nullptr) continue;
    const Item& item = *cell->item;
    // Hidden cells of a pile are written too, so a pile of three gives three elements and Load
    // builds it up again one cell at a time.
    if (cell->type != Item::Type::FromShop) {
      parent.append_child("Item").text().set(item.name().c_str());
      continue;
    }
    pugi::xml_node shop = parent.append_child("FromShop");
    const Buildable* b = item.buildable.get();
    // This is the template's object name, the key Load passes to FindTemplate, and not the name
    // the cell shows.
    shop.append_attribute("Name").set_value(b != nullptr ? b->object().name().c_str() : "");
    shop.append_attribute("Sprite").set_value(
        item.Icon != nullptr ? item.Icon->textureName().c_str() : "");
  }
}

void InventoryManager::Load(const pugi::xml_node& element) {
  const engine::Catalogue* catalogue = scene().Service<engine::Catalogue>();
  const std::string kind = element.name();
  if (kind == "Item") {
    const std::string name = element.text().get();
    Item* item = catalogue != nullptr ? catalogue->FindRecord<Item>(name) : nullptr;
    if (item == nullptr) {
      engine::Log::Line("Inventory: no item \"" + name + "\", the cell is skipped");
      return;
    }
    AddObject(item);
    return;
  }
  if (kind != "FromShop") return;
  const std::string name = element.attribute("Name").value();
  const std::string sprite = element.attribute("Sprite").value();
  engine::SceneObject* root = catalogue != nullptr ? catalogue->FindTemplate(name) : nullptr;
  Buildable* buildable = root != nullptr ? root->GetComponent<Buildable>() : nullptr;
  if (buildable == nullptr) {
    engine::Log::Line("Inventory: no template \"" + name + "\", the cell is skipped");
    return;
  }
  const auto* texture =
      catalogue != nullptr ? catalogue->FindRecord<engine::TextureAsset>(sprite) : nullptr;
  if (texture == nullptr) {
    engine::Log::Line("Inventory: no texture \"" + sprite + "\", the cell is skipped");
    return;
  }
  // The catalogue supplies only the texture; the sprite around it is new, so the made item has to
  // own it.
  std::shared_ptr<const engine::Sprite> icon =
      engine::Sprite::WholeTexture(texture->texture(), engine::kDefaultPixelsPerUnit, {0.5f, 0.5f});
  // The raw pointer is taken in its own statement: inside the call below, the order of evaluating
  // arguments is unspecified, and the move could empty `icon` before it was read.
  const engine::Sprite* shown = icon.get();
  AddMadeItem(MakeItem(*buildable, shown, std::move(icon)));
}

}  // namespace farm
