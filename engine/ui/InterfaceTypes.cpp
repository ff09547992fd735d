/*
 * Passes the interface's component classes to the ContentTypes registry, with one call for each
 * class.
 */
#include "engine/ui/InterfaceTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PortraitLayout.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

// A new interface component needs its own call here to be registered with the others. Graphic has
// none: its Draw is pure virtual, so only classes derived from it can be created.
void RegisterInterfaceTypes(ContentTypes& types) {
  types.RegisterComponent<Canvas>();
  types.RegisterComponent<RectTransform>();
  types.RegisterComponent<PortraitLayout>();
  types.RegisterComponent<Image>();
  types.RegisterComponent<Text>();
  types.RegisterComponent<Button>();
  types.RegisterComponent<Slider>();
  types.RegisterComponent<ScrollView>();
  types.RegisterComponent<FadeGroup>();
  types.RegisterComponent<Shadow>();
  types.RegisterComponent<Animator>();
}

}  // namespace engine
