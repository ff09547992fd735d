// What the action ring adds to the state dump of a scripted run: the "ring" section (whether it
// is taken and shown, the object it is taken for, a running collect, its texts and buttons).
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddActionsDump(engine::StateDump& dump);

}  // namespace farm
