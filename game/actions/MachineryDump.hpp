// Adds the farm machinery to the state dump of scripted runs: "machinery" with the fuel
// counters, the crops and targets the machines work on, the machines' positions and the ring.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddMachineryDump(engine::StateDump& dump);

}  // namespace farm
