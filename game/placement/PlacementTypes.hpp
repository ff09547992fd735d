// Registers the placement controller and the camera controller, so scene files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterPlacementTypes(engine::ContentTypes& types);

}  // namespace farm
