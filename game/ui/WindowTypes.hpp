// Registers the window framework's components with the content types, so scene files can name
// them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterWindowTypes(engine::ContentTypes& types);

}  // namespace farm
