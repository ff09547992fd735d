// The shop: a window over the farm opened by its button. It closes when a purchase for
// placement succeeds, and its open button stays disabled while any object is being placed or
// moved (a purchase, an item from the inventory, a move), so nothing is charged meanwhile.
#pragma once

#include <cstdint>

#include "engine/scene/Ref.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/ui/Window.hpp"

namespace engine {
class Component;
}

namespace farm {

class Buildable;
class Item;

class ShopWindow : public engine::ComponentOf<ShopWindow, Window> {
 public:
  static constexpr const char* kTypeName = "ShopWindow";

  // The single shop.
  static engine::Ref<ShopWindow> instance;

  engine::Ref<engine::Button> OpenB;
  engine::Ref<engine::Button> CloseB;
  engine::Ref<engine::Animator> anim;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  // As the base; then the open button is disabled (Open) or enabled again unless a placement
  // runs (Close), and onOpenShop / onCloseShop is raised, on every call.
  void Open() override;
  void Close() override;

  // An object is being placed or moved: the shop can't be opened until it is confirmed or
  // cancelled.
  bool placementRunning() const { return placing_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("OpenB", OpenB);
    v("CloseB", CloseB);
    v("anim", anim);
  }

 private:
  void SetOpenInteractable(bool on);
  void PlacementStarted();
  void PlacementEnded();
  void HandleSuccesBuy(Buildable* obj);
  void HandleConfirmBuy(bool toInv, Buildable* obj, std::int32_t price, bool crystall, bool toItem);
  void HandleConfirmBuild();
  void HandleCancelBuild(std::int32_t price, bool crystal);
  void HandleUseItem(engine::Component* sender, Item* item);
  void HandleMoveStarted(Buildable* buildable);

  bool placing_ = false;
  EventSubscriptions events_;
};

}  // namespace farm
