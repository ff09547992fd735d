// What the player's progression adds to the state dump of a scripted run: the "player"
// section with level, experience, money and crystals.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddProgressionDump(engine::StateDump& dump);

}  // namespace farm
