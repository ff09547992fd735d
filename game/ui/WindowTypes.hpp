// Registers the window framework's components (animated elements, followers, the bottom
// panel), so scene files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterWindowTypes(engine::ContentTypes& types);

}  // namespace farm
