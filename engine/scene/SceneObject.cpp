/*
 * Keeps the object tree and its scene in step while nodes are switched, moved to another parent or
 * given components. A change is made to the node and the parent's children version first; a node
 * inside a scene then reports to it, so that hooks and due lists follow. Without a scene, as in a
 * template, the tree alone changes.
 */
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.hpp"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
  return parent_ == nullptr ? name_ : parent_->Path() + "/" + name_;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  TellParent();
  if (scene_ == nullptr) return;
  scene_->RefreshDueBelow(*this);
  scene_->ObjectChanged(*this);
  // Components whose object becomes active for the first time get their creation hook now.
  if (active && activeInHierarchy()) scene_->RunCreationHooksBelow(*this, true);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.owner_ = this;
  components_.push_back(std::move(component));
  TellParent();
  if (scene_ != nullptr) {
    scene_->RegisterComponent(ref);
    // On an inactive object only a component that starts with the scene gets its hook here; the
    // others wait until SetActive on the object or an ancestor makes it active.
    if (ref.starts_with_scene_ || activeInHierarchy()) scene_->RunCreationHook(ref);
  }
  return ref;
}

void SceneObject::RemoveComponent(Component& component) {
  TellParent();
  if (scene_ == nullptr) {
    std::erase_if(components_, [&](const auto& c) { return c.get() == &component; });
    return;
  }
  // The flag hides the component from GetComponent at once, while components_ goes on owning it
  // until the scene lets it go at the end of the frame.
  component.removed_ = true;
  scene_->Destroy(*this, component);
  scene_->ComponentSwitched(component);
  scene_->ObjectChanged(*this);
}

SceneObject& SceneObject::CreateChild(std::string name) {
  if (scene_ != nullptr) return scene_->CreateObject(std::move(name), this);
  auto child = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *child;
  AdoptChild(std::move(child));
  return ref;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  // Keys are not reused: if children 1, 2 and 3 lose 2, the next gets 4, so appending keeps the
  // list sorted by key.
  child->sibling_key_ = ++last_child_key_;
  ++children_version_;
  child->parent_ = this;
  child->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
}

std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  assert(it != children_.end());
  std::unique_ptr<SceneObject> owned = std::move(*it);
  children_.erase(it);
  ++children_version_;
  // scene_ stays set, because SetParent still needs it to hand a released child to the scene's
  // roots.
  owned->parent_ = nullptr;
  return owned;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* new_parent) {
  if (new_parent == parent_) return;
  // Read before the release, since the world position depends on the parent being left.
  const Vec3 world = transform_.position();
  std::unique_ptr<SceneObject> self;
  if (parent_ != nullptr) {
    self = parent_->ReleaseChild(*this);
  } else {
    assert(scene_ != nullptr && "a template's root has no parent to leave");
    self = scene_->ReleaseRoot(*this);
  }
  if (new_parent != nullptr) {
    new_parent->AdoptChild(std::move(self));
  } else {
    scene_->AdoptRoot(std::move(self));
  }
  transform_.SetPosition(world);
  // Under another parent the object may have become active or inactive.
  if (scene_ != nullptr) {
    scene_->RefreshDueBelow(*this);
    scene_->ObjectChanged(*this);
  }
}

SceneObject* SceneObject::Find(std::string_view path) {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto& child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string_view::npos) return child.get();
    // Siblings may share a name: for "A/B", a first A without a B does not end the search, and the
    // next A is tried.
    if (SceneObject* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
