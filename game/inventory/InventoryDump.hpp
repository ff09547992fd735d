// What the inventory adds to the state dump of a scripted run: the "inventory" section (the
// cells in order with their item, shown name and kind; whether its windows are open).
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddInventoryDump(engine::StateDump& dump);

}  // namespace farm
