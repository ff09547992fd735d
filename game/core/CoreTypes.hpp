// Registers the game core's components with the content types, so scene files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterCoreTypes(engine::ContentTypes& types);

}  // namespace farm
