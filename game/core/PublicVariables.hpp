// Values of the scene shared by several parts: the price-tag backgrounds of the shop's buy
// buttons and the three notification slots of the HUD.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"

namespace farm {

class PublicVariables : public engine::ComponentOf<PublicVariables> {
 public:
  static constexpr const char* kTypeName = "PublicVariables";

  // The component of the scene, registered in its creation hook.
  static engine::Ref<PublicVariables> instance;

  // Price-tag backgrounds of the shop's buy buttons: for a price in crystals, in money.
  engine::AssetRef<const engine::Sprite> CrystalBG;
  engine::AssetRef<const engine::Sprite> MoneyBG;
  // Set in the scene as well; their types come with the interface widgets and the HUD, which
  // add them here and to Fields (one entry per notification slot, parallel lists that
  // Notification takes over):
  //   engine::RefList<engine::Text> txtNotification;
  //   engine::RefList<engine::Image> imgNotification;
  //   engine::RefList<NotificationActivate> actNotification;

  template <class V>
  void Fields(V& v) {
    v("CrystalBG", CrystalBG);
    v("MoneyBG", MoneyBG);
  }

  void OnCreate() override;
};

}  // namespace farm
