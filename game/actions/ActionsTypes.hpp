// Registers the object actions' components with the content types, so scene files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterActionsTypes(engine::ContentTypes& types);

}  // namespace farm
