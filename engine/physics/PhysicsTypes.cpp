/*
 * Registers the collider and body components by type, through one template call for each.
 */
#include "engine/physics/PhysicsTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "engine/physics/Collider.hpp"

namespace engine {

void RegisterPhysicsTypes(ContentTypes& types) {
  types.RegisterComponent<Collider>();
  types.RegisterComponent<Body2D>();
}

}  // namespace engine
