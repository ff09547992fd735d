// Values of the scene shared by several parts: the price-tag backgrounds of the shop's buy
// buttons and the three notification slots of the HUD.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/SceneObject.hpp"  // completes Ref<T>

namespace farm {

class PublicVariables : public engine::ComponentOf<PublicVariables> {
 public:
  static constexpr const char* kTypeName = "PublicVariables";

  // The component of the scene, registered in its creation hook.
  static engine::Ref<PublicVariables> instance;

  // Set in the scene. Their types come with the drawing and interface modules and the HUD,
  // which add them here and to Fields:
  //   engine::AssetRef<engine::Sprite> CrystalBG, MoneyBG;   price tags: crystals, money
  //   engine::RefList<engine::Text> txtNotification;         one per notification slot,
  //   engine::RefList<engine::Image> imgNotification;        three parallel lists that
  //   engine::RefList<NotificationActivate> actNotification; Notification takes over

  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
};

}  // namespace farm
