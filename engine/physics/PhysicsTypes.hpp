// Registers the physics components with the content types, so scene and template files can
// name "Collider" and "Body2D".
#pragma once

namespace engine {

class ContentTypes;

void RegisterPhysicsTypes(ContentTypes& types);

}  // namespace engine
