// Registers the inventory's components and records with the content types.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterInventoryTypes(engine::ContentTypes& types);

}  // namespace farm
