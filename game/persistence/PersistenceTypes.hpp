// The persistence components the game's content files may name.
#pragma once

#include "engine/assets/ContentTypes.hpp"

namespace farm {

void RegisterPersistenceTypes(engine::ContentTypes& types);

}  // namespace farm
