// Everything the game adds to the state dump of a scripted run (objects' kinds, records and
// readiness; the player's numbers; the placement). The program calls it once at start.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddGameDump(engine::StateDump& dump);

}  // namespace farm
