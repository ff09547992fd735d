// Developer control: a scene button that buys one catalogue entry for placement, as the buy
// window's OK does, so test scenes and scripted runs can start a purchase without the shop.
// Not part of the game's own scene.
// At its first frame it writes the entry's produce and the entry itself into the entry's
// template (what the shop does when it sets up its buttons), and wires the button on its own
// object; a click raises onConfirmBuy(false, template, price, crystal flag, false).
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "game/farm/BuildableObject.hpp"

namespace farm {

class DebugBuyButton : public engine::ComponentOf<DebugBuyButton> {
 public:
  static constexpr const char* kTypeName = "DebugBuyButton";

  // The catalogue entry bought on a click.
  engine::AssetRef<BuildableObject> Entry;

  // Raises the purchase of Entry for placement; nothing when Entry or its template is missing
  // or a placement is running.
  void Buy();

  void OnFirstFrame() override;

  template <class V>
  void Fields(V& v) {
    v("Entry", Entry);
  }
};

}  // namespace farm
