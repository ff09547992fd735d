/*
 * Passes the core's three component types to the content registry, one call per type, with the
 * class as template argument.
 */
#include "game/core/CoreTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/core/IDManager.hpp"
#include "game/core/PublicVariables.hpp"
#include "game/core/UpdateManager.hpp"

namespace farm {

void RegisterCoreTypes(engine::ContentTypes& types) {
  types.RegisterComponent<IDManager>();
  types.RegisterComponent<PublicVariables>();
  types.RegisterComponent<UpdateManager>();
}

}  // namespace farm
