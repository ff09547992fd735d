// Adds the task list to the state dump of scripted runs: "tasks", one entry per task (plant,
// count, collected, prize, the row's texts and whether it offers its end control), and
// "taskList" (the due time of the next fresh task and the prizes paid so far).
#pragma once

namespace engine {
class StateDump;
}

namespace farm {

void AddTasksDump(engine::StateDump& dump);

}  // namespace farm
