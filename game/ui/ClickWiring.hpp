// Wires a scene button to an operation of the component that owns it.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/ui/Button.hpp"

namespace farm {

// A click of `button` (none: nothing to wire) runs `operation` on `owner`. The button may
// outlive its owner: the action holds a handle and does nothing once the owner is gone.
template <class Owner>
void WireClick(engine::Button* button, Owner& owner, void (Owner::*operation)()) {
  if (button == nullptr) return;
  const engine::Ref<Owner> self(owner);
  button->AddClick([self, operation] {
    if (Owner* alive = self.get()) (alive->*operation)();
  });
}

}  // namespace farm
