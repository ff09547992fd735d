/*
 * Hands the machinery's types to the content registry. Components and records go through different
 * calls, so a type added here needs the call that matches its base class.
 */
#include "game/actions/MachineryTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/actions/InfoTechnique.hpp"
#include "game/actions/MachineSound.hpp"
#include "game/actions/SetTechniqueCircle.hpp"
#include "game/actions/Technique.hpp"
#include "game/actions/TechniqueManager.hpp"

namespace farm {

void RegisterMachineryTypes(engine::ContentTypes& types) {
  types.RegisterComponent<TechniqueManager>();
  types.RegisterComponent<Technique>();
  types.RegisterComponent<SetTechniqueCircle>();
  types.RegisterComponent<MachineSound>();
  types.RegisterRecord<InfoTechnique>();
}

}  // namespace farm
