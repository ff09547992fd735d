#include "game/actions/ActionsTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/actions/CirclePanel.hpp"

namespace farm {

void RegisterActionsTypes(engine::ContentTypes& types) {
  types.RegisterComponent<CirclePanel>();
}

}  // namespace farm
