// The "persistence" section of a scripted run's dump: whether the game is loaded and the
// token known (never the token itself), the overlays and the rebuild's progress.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddPersistenceDump(engine::StateDump& dump);

}  // namespace farm
