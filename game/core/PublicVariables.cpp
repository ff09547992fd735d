/*
 * Publishes the component through a static reference; a later creation replaces it.
 */
#include "game/core/PublicVariables.hpp"

namespace farm {

engine::Ref<PublicVariables> PublicVariables::instance;

void PublicVariables::OnCreate() {
  instance = engine::Ref<PublicVariables>(*this);
}

}  // namespace farm
