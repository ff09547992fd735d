// Registers the placement and camera components with the content types, so scene files can
// name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterPlacementTypes(engine::ContentTypes& types);

}  // namespace farm
