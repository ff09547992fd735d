// What the placement controller adds to the state dump of a scripted run: the "placement"
// section (the object being placed, whether the confirm and cancel buttons show).
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddPlacementDump(engine::StateDump& dump);

}  // namespace farm
