/*
 * Registers SaveManager by type, the one component this module offers to content.
 */
#include "game/persistence/PersistenceTypes.hpp"

#include "game/persistence/SaveManager.hpp"

namespace farm {

void RegisterPersistenceTypes(engine::ContentTypes& types) {
  types.RegisterComponent<SaveManager>();
}

}  // namespace farm
