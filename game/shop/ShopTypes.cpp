/*
 * Hands the shop's component classes to the content registry by type, one call for each class, and
 * keeps no state of its own. A component added to the shop needs its include and its own call
 * here.
 */
#include "game/shop/ShopTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/shop/BuyButtonsGenerator.hpp"
#include "game/shop/BuyPlant.hpp"
#include "game/shop/BuyWindow.hpp"
#include "game/shop/ContentReplacer.hpp"
#include "game/shop/DebugBuyButton.hpp"
#include "game/shop/NoMoneyWindow.hpp"
#include "game/shop/PointerLerp.hpp"
#include "game/shop/SectionButton.hpp"
#include "game/shop/ShopWindow.hpp"
#include "game/shop/SubSectionButton.hpp"

namespace farm {

// The classes travel as template arguments, so no instance is passed.
void RegisterShopTypes(engine::ContentTypes& types) {
  types.RegisterComponent<DebugBuyButton>();
  types.RegisterComponent<ShopWindow>();
  types.RegisterComponent<SectionButton>();
  types.RegisterComponent<SubSectionButton>();
  types.RegisterComponent<ContentReplacer>();
  types.RegisterComponent<PointerLerp>();
  types.RegisterComponent<BuyPlant>();
  types.RegisterComponent<BuyButtonsGenerator>();
  types.RegisterComponent<BuyWindow>();
  types.RegisterComponent<NoMoneyWindow>();
}

}  // namespace farm
