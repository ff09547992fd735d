// The parts of Ref<T> that need complete scene objects and components.
#include "engine/scene/Ref.hpp"

#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace ref_detail {

// Answers handles' questions about complete scene types. A transform has no token of its own here
// and borrows its object's, so a transform handle expires together with the object.
std::weak_ptr<Lifetime> LifetimeOf(const SceneObject& object) {
  return object.lifetime();
}

std::weak_ptr<Lifetime> LifetimeOf(const Transform& transform) {
  return transform.object().lifetime();
}

std::weak_ptr<Lifetime> LifetimeOf(const Component& component) {
  return component.lifetime();
}

Transform& TransformOf(SceneObject& object) {
  return object.transform();
}

// Components already marked removed are passed over even though they stay attached until the
// frame's end.
Component* FirstComponent(SceneObject& object, bool (*matches)(Component&)) {
  for (const auto& c : object.components()) {
    if (!c->Removed() && matches(*c)) return c.get();
  }
  return nullptr;
}

}  // namespace ref_detail

// When no part fits, the handle is reset rather than left on its old target, so a false return
// leaves it reading as none.
bool RefBase::AssignFromObject(SceneObject& object) {
  void* target = pick_ != nullptr ? pick_(object) : nullptr;
  if (target == nullptr) {
    Reset();
    return false;
  }
  switch (kind_) {
    case Kind::Object:
    case Kind::Transform:
      AssignRaw(target, object.lifetime());
      break;
    case Kind::Component:
      AssignRaw(target, static_cast<Component*>(target)->lifetime());
      break;
  }
  return true;
}

}  // namespace engine
