// Registers the farm machinery's components and records with the content loader.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterMachineryTypes(engine::ContentTypes& types);

}  // namespace farm
