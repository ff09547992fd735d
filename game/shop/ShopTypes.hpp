// Registers the shop's components, so scene files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterShopTypes(engine::ContentTypes& types);

}  // namespace farm
