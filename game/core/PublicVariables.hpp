// Values of the scene shared by several parts: the price-tag backgrounds of the shop's buy
// buttons and the three notification slots of the HUD.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/progression/NotificationActivate.hpp"

namespace farm {

class PublicVariables : public engine::ComponentOf<PublicVariables> {
 public:
  static constexpr const char* kTypeName = "PublicVariables";

  // The component of the scene, registered in its creation hook.
  static engine::Ref<PublicVariables> instance;

  // Price-tag backgrounds of the shop's buy buttons: for a price in crystals, in money.
  engine::AssetRef<const engine::Sprite> CrystalBG;
  engine::AssetRef<const engine::Sprite> MoneyBG;
  // The notification slots of the HUD, one entry per slot in each list; Notification takes
  // them over.
  engine::RefList<engine::Text> txtNotification;
  engine::RefList<engine::Image> imgNotification;
  engine::RefList<NotificationActivate> actNotification;

  template <class V>
  void Fields(V& v) {
    v("CrystalBG", CrystalBG);
    v("MoneyBG", MoneyBG);
    v("txtNotification", txtNotification);
    v("imgNotification", imgNotification);
    v("actNotification", actNotification);
  }

  void OnCreate() override;
};

}  // namespace farm
