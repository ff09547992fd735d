// Test helper: the plot scene with the shop's windows (shop, buy window, no-money window) and
// their buttons, the player stats, the placement controller and its buttons, the price-tag
// backgrounds, and templates of a bed, a crop and a building with their catalogue records.
#pragma once

#include <memory>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/PublicVariables.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/shop/BuyWindow.hpp"
#include "game/shop/NoMoneyWindow.hpp"
#include "game/shop/ShopWindow.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {

// A template with its catalogue record: never placed, runs no hooks.
struct ShopTemplate {
  // Owns the object and the components on it, including the script that buildable() returns, so
  // that pointer is good only while this template lives.
  std::unique_ptr<engine::SceneObject> root;
  // Held on the heap so that its address survives a move of the template; the script keeps a plain
  // pointer to it.
  std::unique_ptr<BuildableObject> record = std::make_unique<BuildableObject>();
  Buildable* buildable() const { return record->objectTemplate.get(); }
};

// Builds the whole scene while its last member, plot, is being constructed, then sets the balances
// the tests count from. Tests drive it through OpenShop and Offer, and read the outcome from the
// components behind the accessors. The order of the members matters: the templates, sprites and
// pointers are ready before plot uses them, and outlive it, since members are destroyed in reverse
// order.
class ShopScene {
 public:
  // `shop_first`: the shop hears a purchase before the player stats charge it.
  explicit ShopScene(bool shop_first = false)
      : bed(Make<PlantBase>("Bed", "Грядка")),
        wheat(Make<Plant>("Wheat", "Пшеница")),
        mill(Make<Building>("Mill", "Мельница")),
        plot([this, shop_first](PlotScene& p) { Build(p, shop_first); }) {
    // After the first frame, whose level check pays the first level's reward.
    stats().Money = 100;
    // Set together with the money after the reward, so every test starts from exactly 100 money
    // and 10 crystals, and a price of 101 or 11 is just too much.
    stats().Crystals = 10;
  }

  // The accessors dereference pointers that Build fills, so they can be used only once plot has
  // been constructed.
  PlayerStats& stats() const { return *stats_; }
  BuildingManager& manager() const { return *manager_; }
  ShopWindow& shop() const { return *shop_; }
  BuyWindow& buyWindow() const { return *buy_; }
  NoMoneyWindow& noMoney() const { return *no_money_; }
  engine::Button& openB() const { return *shop_->OpenB; }
  PublicVariables& shared() const { return *shared_; }

  // The shop opened with its button, a buy button's click for `t`, then the chosen answer.
  void OpenShop() { openB().Click(); }
  // Raises the purchase event directly, with no buy button in between. The price is in money
  // unless `crystals` is true, and the picture passed is this scene's own, so tests can compare
  // its address.
  void Offer(ShopTemplate& t, std::int32_t price, bool crystals = false) {
    EventsManager::OnBuy(t.buildable(), &picture, price, crystals);
  }

  ShopTemplate bed;
  ShopTemplate wheat;
  ShopTemplate mill;
  const engine::Sprite picture;
  // Build hands out the addresses of both backgrounds, so they have to stay in this object for as
  // long as the scene runs.
  const engine::Sprite crystalBG;
  const engine::Sprite moneyBG;

 private:
  // Kind is the script to attach: the bed, the crop and the building differ only in it and in
  // their names.
  template <class Kind>
  static ShopTemplate Make(const char* name, const char* display) {
    ShopTemplate t;
    t.root = std::make_unique<engine::SceneObject>(name);
    t.root->AddComponent<engine::SpriteRenderer>();
    t.root->AddComponent<engine::Collider>();
    t.root->AddComponent<engine::Body2D>();
    // Added after the renderer, collider and body, so they are already on the object when the
    // script joins it.
    auto& script = t.root->AddComponent<Kind>();
    script.set_objectName(display);
    t.record->Name = display;
    // Links both ways: the record leads to the script as the template to place, and the script
    // leads back to its record. Both targets are on the heap, so the links still hold after the
    // template is returned and moved into its member.
    t.record->objectTemplate = &script;
    script.buildableObject = t.record.get();
    return t;
  }

  // Creates the button on an object of its own with no parent, so hiding a window's object would
  // not hide its buttons.
  engine::Button& AddButton(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name).AddComponent<engine::Button>();
  }
  engine::Text& AddText(engine::Scene& scene, const char* name, engine::SceneObject* parent) {
    return scene.CreateObject(name, parent).AddComponent<engine::Text>();
  }
  engine::Image& AddImage(engine::Scene& scene, const char* name, engine::SceneObject* parent) {
    return scene.CreateObject(name, parent).AddComponent<engine::Image>();
  }

  // Kept apart from Build because its place in the creation order varies; Build calls it exactly
  // once, at one of two points.
  void AddShop(engine::Scene& scene) {
    engine::SceneObject& object = scene.CreateObject("Shop");
    shop_ = &object.AddComponent<ShopWindow>();
    shop_->anim = &object.AddComponent<engine::Animator>();
    shop_->OpenB = &AddButton(scene, "ShopB");
    shop_->CloseB = &AddButton(scene, "ShopCloseB");
  }

  // Runs as a callback from plot's constructor, so it may use only the members declared before
  // plot, and takes the scene from `p` because plot itself is not finished yet.
  void Build(PlotScene& p, bool shop_first) {
    engine::Scene& scene = p.scene;
    shared_ = &scene.CreateObject("Managers").AddComponent<PublicVariables>();
    shared_->CrystalBG = &crystalBG;
    shared_->MoneyBG = &moneyBG;
    // Creating the shop ahead of the player stats lets it hear a purchase first; otherwise it is
    // created after the stats and the placement controller.
    if (shop_first) AddShop(scene);
    stats_ = &scene.CreateObject("PlayerStats").AddComponent<PlayerStats>();
    // The level whose reward is paid on the first frame, which the constructor then overwrites
    // with its own balances.
    stats_->Level = 1;

    engine::SceneObject& rest = scene.CreateObject("DefTrCormf");
    engine::SceneObject& confirm = scene.CreateObject("ConfirmBuild");
    auto& confirm_button = confirm.AddComponent<engine::Button>();
    // The confirm button starts hidden, while the cancel button's object stays active and has an
    // animator instead.
    confirm.SetActive(false);
    engine::SceneObject& cancel = scene.CreateObject("CancelBuild");
    auto& cancel_button = cancel.AddComponent<engine::Button>();
    cancel.AddComponent<CommonAnimator>().anim = &cancel.AddComponent<engine::Animator>();
    manager_ = &scene.CreateObject("BuildingManager").AddComponent<BuildingManager>();
    manager_->ConfirmBuildButton = &confirm_button;
    manager_->CancelBuildButton = &cancel_button;
    manager_->DefTrCormf = &rest.transform();
    engine::SceneObject& terrain = scene.CreateObject("Cell");
    // An 8 by 8 area of ground for the placements, sized before the cell component is added.
    terrain.AddComponent<engine::Collider>().size = {8, 8};
    terrain.AddComponent<Cell>();
    if (!shop_first) AddShop(scene);

    engine::SceneObject& window = scene.CreateObject("BuyWindow");
    buy_ = &window.AddComponent<BuyWindow>();
    buy_->anim = &window.AddComponent<engine::Animator>();
    buy_->OkB = &AddButton(scene, "OkB");
    buy_->CloseB = &AddButton(scene, "CloseB");
    buy_->ToInventoryB = &AddButton(scene, "ToInventoryB");
    buy_->PriceT = &AddText(scene, "PriceT", &window);
    buy_->NameT = &AddText(scene, "NameT", &window);
    buy_->EvoTimeT = &AddText(scene, "EvoTimeT", &window);
    buy_->Icon = &AddImage(scene, "Icon", &window);
    // The profit text and both currency images share this row as their parent, so they can be
    // shown or hidden together.
    engine::SceneObject& row = scene.CreateObject("ProfitRow", &window);
    buy_->Profit = &AddText(scene, "Profit", &row);
    buy_->Money = &AddImage(scene, "Money", &row);
    buy_->Cristall = &AddImage(scene, "Cristall", &row);

    engine::SceneObject& no_money = scene.CreateObject("NoMoneyWindow");
    no_money_ = &no_money.AddComponent<NoMoneyWindow>();
    no_money_->anim = &no_money.AddComponent<engine::Animator>();
    no_money_->CloseB = &AddButton(scene, "NoMoneyCloseB");
  }

  // These pointers must stay above plot: their null initialisers run in order of declaration, so
  // below it they would wipe what Build has just stored.
  PublicVariables* shared_ = nullptr;
  PlayerStats* stats_ = nullptr;
  BuildingManager* manager_ = nullptr;
  ShopWindow* shop_ = nullptr;
  BuyWindow* buy_ = nullptr;
  NoMoneyWindow* no_money_ = nullptr;

 public:
  // Last: its constructor builds the scene and fills the pointers above.
  PlotScene plot;
};

}  // namespace farm
