// The game's event bus: one handler list per event, process-wide. A part announces what
// happened through a raise operation; every subscribed handler runs at once, in subscription
// order, on the raiser's thread. Publishers don't know their subscribers.
//
//   EventsManager::onBuilded.Subscribe(this, &SaveManager::AddObject);
//   EventsManager::OnBuilded(&plant);
//
// Components that subscribe should do it through an EventSubscriptions member, which
// unsubscribes them when they are destroyed.
//
// Payloads are pointers to the game's objects (none is a valid payload), 32-bit integers and
// booleans, passed by value. Sprites are shared assets, passed as const pointers as the
// renderers hold them. `sender` is the component that raised the event (a component rather
// than any object, so that a subscriber can reach its scene object).
#pragma once

#include <cstdint>

#include "game/core/Event.hpp"
#include "game/core/EventHandler.hpp"

namespace engine {
class Component;
class Sprite;
}  // namespace engine

namespace farm {

class Buildable;
class Cell;
class Item;
class SectionButton;
class SubSectionButton;
class Window;

// Handler types, one per event. They live at namespace level because several share their name
// with the raise operation of their event (`OnCollected`, `GameLoaded`, ...).
using CellSelected = EventHandler<struct CellSelectedTag, Cell* /*cell*/>;
using BuildableMouseDown = EventHandler<struct BuildableMouseDownTag, Buildable* /*buildable*/>;
using BuildableSelected = EventHandler<struct BuildableSelectedTag, Buildable* /*buildable*/>;
using Builded = EventHandler<struct BuildedTag, Buildable* /*build*/>;
using DeleteBuildable = EventHandler<struct DeleteBuildableTag, Buildable* /*build*/>;
using Buy = EventHandler<struct BuyTag, Buildable* /*obj*/, const engine::Sprite* /*sprite*/,
                         std::int32_t /*price*/, bool /*crystall*/>;
using ConfirmBuy = EventHandler<struct ConfirmBuyTag, bool /*toInv*/, Buildable* /*obj*/,
                                std::int32_t /*price*/, bool /*crystall*/, bool /*toItem*/>;
using OnSuccesBuy = EventHandler<struct OnSuccesBuyTag, Buildable* /*obj*/>;
using OnUnsuccesBuy = EventHandler<struct OnUnsuccesBuyTag, Buildable* /*obj*/>;
using OnConfirmBuild = EventHandler<struct OnConfirmBuildTag>;
using OnCancelBuild =
    EventHandler<struct OnCancelBuildTag, std::int32_t /*price*/, bool /*crystal*/>;
using OnCollected = EventHandler<struct OnCollectedTag, Buildable* /*buildable*/>;
using OpenShop = EventHandler<struct OpenShopTag>;
using CloseShop = EventHandler<struct CloseShopTag>;
using OpenWindow = EventHandler<struct OpenWindowTag, Window* /*window*/>;
using CloseWindow = EventHandler<struct CloseWindowTag, Window* /*window*/>;
using SectionButtonClick =
    EventHandler<struct SectionButtonClickTag, SectionButton* /*sectionButton*/>;
using SubSectionButtonClick =
    EventHandler<struct SubSectionButtonClickTag, SubSectionButton* /*subSectionButton*/>;
using SectionButtonClickInv =
    EventHandler<struct SectionButtonClickInvTag, SectionButton* /*sectionButton*/>;
using SubSectionButtonClickInv =
    EventHandler<struct SubSectionButtonClickInvTag, SubSectionButton* /*subSectionButton*/>;
using SaveGame = EventHandler<struct SaveGameTag>;
using CameraMove = EventHandler<struct CameraMoveTag>;
using LevelUp = EventHandler<struct LevelUpTag, std::int32_t /*lvl*/>;
using ExpUp = EventHandler<struct ExpUpTag, std::int32_t /*exp*/>;
using MoneyChange = EventHandler<struct MoneyChangeTag, std::int32_t /*money*/>;
using CrystalChange = EventHandler<struct CrystalChangeTag, std::int32_t /*crystal*/>;
using GettingItem = EventHandler<struct GettingItemTag, Item* /*item*/>;
using GetItem = EventHandler<struct GetItemTag, engine::Component* /*sender*/, Item* /*item*/>;
using UseItem = EventHandler<struct UseItemTag, engine::Component* /*sender*/, Item* /*item*/>;
using BuildableToInventory = EventHandler<struct BuildableToInventoryTag, Buildable* /*buildable*/,
                                          const engine::Sprite* /*icon*/>;
using GameLoaded = EventHandler<struct GameLoadedTag>;

class EventsManager {
  template <class H>
  using E = Event<H>;

 public:
  EventsManager() = delete;

  // ---- Events (subscribe and unsubscribe here).
  static inline constinit E<::farm::CellSelected> onCellSelected{};
  static inline constinit E<::farm::BuildableMouseDown> onBuildableMouseDown{};
  static inline constinit E<::farm::BuildableSelected> onBuildableMouseUp{};
  static inline constinit E<::farm::Builded> onBuilded{};
  static inline constinit E<::farm::DeleteBuildable> DeleteBuildableHandler{
      E<::farm::DeleteBuildable>::Start::WithEmptyHandler};
  static inline constinit E<::farm::Buy> onBuy{};
  static inline constinit E<::farm::ConfirmBuy> onConfirmBuy{};
  static inline constinit E<::farm::OnSuccesBuy> onSuccesBuy{};
  static inline constinit E<::farm::OnUnsuccesBuy> onUnsuccesBuy{};
  static inline constinit E<::farm::OnConfirmBuild> onConfirmBuild{};
  static inline constinit E<::farm::OnCancelBuild> onCancelBuild{};
  static inline constinit E<::farm::OnCollected> onCollected{};
  static inline constinit E<::farm::OpenShop> onOpenShop{};
  static inline constinit E<::farm::CloseShop> onCloseShop{};
  static inline constinit E<::farm::OpenWindow> OpenWindowHandler{
      E<::farm::OpenWindow>::Start::WithEmptyHandler};
  static inline constinit E<::farm::CloseWindow> CloseWindowHandler{
      E<::farm::CloseWindow>::Start::WithEmptyHandler};
  static inline constinit E<::farm::SectionButtonClick> onSectionButtonClick{};
  static inline constinit E<::farm::SubSectionButtonClick> onSubSectionButtonClick{};
  static inline constinit E<::farm::SectionButtonClickInv> onSectionButtonClickInv{};
  static inline constinit E<::farm::SubSectionButtonClickInv> onSubSectionButtonClickInv{};
  static inline constinit E<::farm::SaveGame> onSaveGame{};
  static inline constinit E<::farm::CameraMove> onCameraMove{};
  static inline constinit E<::farm::LevelUp> onLevelUp{};
  static inline constinit E<::farm::ExpUp> onExpUp{};
  static inline constinit E<::farm::MoneyChange> onMoneyChange{};
  static inline constinit E<::farm::CrystalChange> onCrystalChange{};
  static inline constinit E<::farm::GettingItem> onItemGetting{};
  static inline constinit E<::farm::GetItem> GetItemHandler{};
  static inline constinit E<::farm::UseItem> UseItemHandler{
      E<::farm::UseItem>::Start::WithEmptyHandler};
  static inline constinit E<::farm::BuildableToInventory> onBuildableToInventory{};
  static inline constinit E<::farm::GameLoaded> GameLoadedHandler{
      E<::farm::GameLoaded>::Start::WithEmptyHandler};

  // ---- Raise operations.
  static void OnCellSelected(Cell* cell) { onCellSelected.Raise(cell); }
  static void OnBuildableMouseDown(Buildable* buildable) { onBuildableMouseDown.Raise(buildable); }
  static void OnBuildableSelected(Buildable* buildable) { onBuildableMouseUp.Raise(buildable); }
  static void OnBuilded(Buildable* build) { onBuilded.Raise(build); }
  static void DeleteBuildable(Buildable* build) { DeleteBuildableHandler.Raise(build); }
  static void OnBuy(Buildable* obj, const engine::Sprite* sprite, std::int32_t price,
                    bool crystall) {
    onBuy.Raise(obj, sprite, price, crystall);
  }
  static void OnConfirmBuy(bool toInv, Buildable* obj, std::int32_t price, bool crystall,
                           bool toItem) {
    onConfirmBuy.Raise(toInv, obj, price, crystall, toItem);
  }
  static void OnSuccesBuy(Buildable* obj) { onSuccesBuy.Raise(obj); }
  static void OnUnsuccesBuy(Buildable* obj) { onUnsuccesBuy.Raise(obj); }
  static void OnConfirmBuild() { onConfirmBuild.Raise(); }
  static void OnCancelBuild(std::int32_t price, bool crystal) {
    onCancelBuild.Raise(price, crystal);
  }
  static void OnCollected(Buildable* buildable) { onCollected.Raise(buildable); }
  static void OnOpenShop() { onOpenShop.Raise(); }
  static void OnCloseShop() { onCloseShop.Raise(); }
  static void OpenWindow(Window* window) { OpenWindowHandler.Raise(window); }
  static void CloseWindow(Window* window) { CloseWindowHandler.Raise(window); }
  static void OnSectionButtonClick(SectionButton* sectionButton) {
    onSectionButtonClick.Raise(sectionButton);
  }
  static void OnSubSectionButtonClick(SubSectionButton* subSectionButton) {
    onSubSectionButtonClick.Raise(subSectionButton);
  }
  static void OnSectionButtonClickInv(SectionButton* sectionButton) {
    onSectionButtonClickInv.Raise(sectionButton);
  }
  static void OnSubSectionButtonClickInv(SubSectionButton* subSectionButton) {
    onSubSectionButtonClickInv.Raise(subSectionButton);
  }
  static void OnSaveGame() { onSaveGame.Raise(); }
  static void OnCameraMove() { onCameraMove.Raise(); }
  static void OnLevelUp(std::int32_t lvl) { onLevelUp.Raise(lvl); }
  static void OnExpUp(std::int32_t exp) { onExpUp.Raise(exp); }
  static void OnMoneyChange(std::int32_t money) { onMoneyChange.Raise(money); }
  static void OnCrystalChange(std::int32_t crystal) { onCrystalChange.Raise(crystal); }
  static void OnItemGetting(Item* item) { onItemGetting.Raise(item); }
  static void GetItem(engine::Component* sender, Item* item) { GetItemHandler.Raise(sender, item); }
  static void OnUseItem(engine::Component* sender, Item* item) {
    UseItemHandler.Raise(sender, item);
  }
  static void OnToInventory(Buildable* buildable, const engine::Sprite* icon) {
    onBuildableToInventory.Raise(buildable, icon);
  }
  static void GameLoaded() { GameLoadedHandler.Raise(); }

  // Puts every list back as the process started (the five empty default handlers included).
  // For tests, which share one process.
  static void ResetForTests();
};

}  // namespace farm
