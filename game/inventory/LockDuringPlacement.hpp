// Makes buttons non-interactable while an object is being placed (a purchase for placement, or
// an inventory item that places an object), as the shop's open button is, and interactable
// again when the placement is confirmed or cancelled.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventSubscriptions.hpp"

namespace farm {

class Buildable;
class Item;

class LockDuringPlacement : public engine::ComponentOf<LockDuringPlacement> {
 public:
  static constexpr const char* kTypeName = "LockDuringPlacement";

  engine::RefList<engine::Button> buttons;

  void OnFirstFrame() override;
  void OnDestroyed() override { events_.Clear(); }

  template <class V>
  void Fields(V& v) {
    v("buttons", buttons);
  }

 private:
  void SetInteractable(bool on);
  void LockForPurchase(Buildable* obj);
  void LockForItem(engine::Component* sender, Item* item);
  void Unlock();
  void UnlockAfterCancel(std::int32_t price, bool crystal);

  EventSubscriptions events_;
};

}  // namespace farm
