// Registers the task list's components and the quest records with the content loader.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterTasksTypes(engine::ContentTypes& types);

}  // namespace farm
