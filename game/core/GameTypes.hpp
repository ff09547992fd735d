// Registers every component and record type of the game with the content types, so the
// resource catalogue and the scene files can name them. The program calls it once at start.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterGameTypes(engine::ContentTypes& types);

}  // namespace farm
