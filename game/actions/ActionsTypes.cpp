/*
 * Hands CirclePanel and DeleteDialog to the content types; each further component needs its own
 * call here.
 */
#include "game/actions/ActionsTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/actions/DeleteDialog.hpp"

namespace farm {

void RegisterActionsTypes(engine::ContentTypes& types) {
  types.RegisterComponent<CirclePanel>();
  types.RegisterComponent<DeleteDialog>();
}

}  // namespace farm
