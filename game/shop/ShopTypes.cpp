#include "game/shop/ShopTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/shop/DebugBuyButton.hpp"

namespace farm {

void RegisterShopTypes(engine::ContentTypes& types) {
  types.RegisterComponent<DebugBuyButton>();
}

}  // namespace farm
