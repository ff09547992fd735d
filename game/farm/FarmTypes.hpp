// Registers the farm objects (the placeable kinds, the terrain and the harvest counter) and
// their catalogue and item records, so content files can name them.
#pragma once

namespace engine {
class ContentTypes;
}

namespace farm {

void RegisterFarmTypes(engine::ContentTypes& types);

}  // namespace farm
