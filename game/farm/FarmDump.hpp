// What the farm objects add to the state dump of a scripted run: on every placeable object its
// kind, its record, its readiness and placement state (a crop also its stage and bed, a bed its
// crop), and on every terrain tile that it is one.
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddFarmDump(engine::StateDump& dump);

}  // namespace farm
