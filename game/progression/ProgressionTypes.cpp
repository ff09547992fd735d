#include "game/progression/ProgressionTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/progression/PlayerStats.hpp"

namespace farm {

void RegisterProgressionTypes(engine::ContentTypes& types) {
  types.RegisterComponent<PlayerStats>();
}

}  // namespace farm
