// Registers the player's progression components, so scene files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterProgressionTypes(engine::ContentTypes& types);

}  // namespace farm
