// Test helper: the plot scene with its placement controller (PlacementScene) plus an inventory:
// the manager with its four containers, its line for a tapped item and a cell template (picture,
// name, count, button), a resource catalogue holding the item records, a fence template and its
// picture's texture, and the terrain's three scaling items set on the plot's cell.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Item.hpp"
#include "game/inventory/InventoryManager.hpp"
#include "game/inventory/ItemCell.hpp"
#include "tests/game/placement/PlacementScene.hpp"

namespace farm {

// Sets up a complete inventory on top of PlacementScene, so that tests can add items, use them and
// run placements in one scene. The constructor first fills a catalogue with a texture, a fence
// template and item records, then wires the scaling items to the plot's cell, and last builds the
// cell template and the manager with its containers. One frame at the end starts it all. The scene
// owns the catalogue and the catalogue owns the items, so most members are plain pointers into
// them, valid while the scene lives.
class InventoryScene {
 public:
  InventoryScene() {
    engine::Scene& scene = s.plot.scene;
    catalogue = &scene.AddService(std::make_unique<engine::Catalogue>());
    // The texture's name is what a save writes for a bought object's picture, and its size of 40
    // by 20 is what a reloaded picture must show.
    fenceTexture = &catalogue->Add(std::make_unique<engine::TextureAsset>(
        engine::Texture::Solid("fence_icon", 40, 20, 0xFF806040u)));
    shopPicture = engine::Sprite::WholeTexture(fenceTexture->texture());
    fenceRecord = std::make_unique<BuildableObject>();
    fenceRecord->Name = "Забор";
    fenceRecord->Preview = shopPicture.get();
    // The root's name "Fence" identifies the template in a save, while the record's name above is
    // the one shown to the player.
    auto fence_root = std::make_unique<engine::SceneObject>("Fence");
    fence_root->AddComponent<engine::SpriteRenderer>();
    fence_root->AddComponent<engine::Collider>();
    fence_root->AddComponent<engine::Body2D>();
    fence = &fence_root->AddComponent<Decoration>();
    fence->buildableObject = fenceRecord.get();
    // The record and the template point at each other: a placed object finds its record, and the
    // record leads to what is to be placed.
    fenceRecord->objectTemplate = fence;
    // Moving the pointer hands over ownership without moving the object, so fence stays valid
    // after this line.
    catalogue->Add(std::make_unique<engine::TemplateAsset>(std::move(fence_root)));

    booster = &AddItem("Fertilizer", "Удобрение", Item::Type::Booster);
    tractor = &AddItem("TractorItem", "Трактор", Item::Type::Technic);
    wheat = &AddItem("WheatItem", "Пшеница", Item::Type::Product);
    x1 = &AddItem("TerrainX1", "Расширение x1", Item::Type::Booster);
    x2 = &AddItem("TerrainX2", "Расширение x2", Item::Type::Booster);
    x3 = &AddItem("TerrainX3", "Расширение x3", Item::Type::Booster);
    // The plot of the placement scene has already made its cell, and being the latest one it is
    // found here.
    terrain = Cell::c;
    terrain->x1 = x1;
    terrain->x2 = x2;
    terrain->x3 = x3;

    // The template is made outside the scene, so it never counts among the scene's own cells; the
    // manager just points to it.
    cellTemplate = std::make_unique<engine::SceneObject>("ItemCell");
    cellTemplate->AddComponent<engine::Button>();
    auto& cell = cellTemplate->AddComponent<ItemCell>();
    cell.Icon = &cellTemplate->CreateChild("Icon").AddComponent<engine::Image>();
    cell.Name = &cellTemplate->CreateChild("Name").AddComponent<engine::Text>();
    cell.CountT = &cellTemplate->CreateChild("Count").AddComponent<engine::Text>();

    engine::SceneObject& root = scene.CreateObject("Inventory");
    inventory = &root.AddComponent<InventoryManager>();
    inventory->Boosters = &scene.CreateObject("Boosters", &root).transform();
    inventory->Technic = &scene.CreateObject("Technic", &root).transform();
    inventory->Products = &scene.CreateObject("Products", &root).transform();
    inventory->FromShop = &scene.CreateObject("FromShop", &root).transform();
    inventory->CellTemplate = &cell;
    inventory->ItemInfoT = &scene.CreateObject("ItemInfo", &root).AddComponent<engine::Text>();
    // This frame must come after the wiring above, so that the components start with their
    // references set.
    s.plot.Frame();
  }

  // The asset name is the key for saves and catalogue lookups, and the other name is the text
  // shown. The returned reference points to the item the catalogue now owns.
  Item& AddItem(const char* asset, const char* name, Item::Type type) {
    auto item = std::make_unique<Item>();
    item->SetName(asset);
    item->Name = name;
    item->type = type;
    return catalogue->Add(std::move(item));
  }

  // The buy window's "to inventory", once paid.
  void BuyIntoInventory(Buildable& b, const engine::Sprite* icon) {
    // The event is sent directly, so no money is checked or taken here.
    EventsManager::OnToInventory(&b, icon);
  }
  // An index past the end throws, which fails the test clearly where plain indexing would read out
  // of bounds.
  ItemCell& Cell(std::size_t i) const { return *inventory->Objects.at(i); }
  // Names of the children of a container, in order.
  static std::vector<std::string> Shown(const engine::Transform& container) {
    std::vector<std::string> names;
    for (const auto& child : container.object().children()) {
      // A destroyed cell remains a child until a frame has run, so it is skipped. Hidden cells of
      // a pile are still listed.
      if (child->PendingDestroy()) continue;
      const auto* cell = child->GetComponent<ItemCell>();
      // The question mark makes a child that is no cell, or has no name text, visible in a failed
      // comparison.
      names.push_back(cell != nullptr && cell->Name ? cell->Name->text : "?");
    }
    return names;
  }

  // Being the first member, the scene is destroyed last, after the picture, the record and the
  // cell template below.
  PlacementScene s;
  engine::Catalogue* catalogue = nullptr;
  engine::TextureAsset* fenceTexture = nullptr;
  std::shared_ptr<engine::Sprite> shopPicture;
  std::unique_ptr<BuildableObject> fenceRecord;
  Decoration* fence = nullptr;
  Item* booster = nullptr;
  Item* tractor = nullptr;
  Item* wheat = nullptr;
  Item* x1 = nullptr;
  Item* x2 = nullptr;
  Item* x3 = nullptr;
  // The type is qualified because the member function Cell hides its name in this class. Before
  // "::", as in Cell::c, functions are ignored and the type is found.
  farm::Cell* terrain = nullptr;
  std::unique_ptr<engine::SceneObject> cellTemplate;
  InventoryManager* inventory = nullptr;
};

}  // namespace farm
