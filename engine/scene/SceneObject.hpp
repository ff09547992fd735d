// SceneObject: a named node of the scene (or of a template) with a transform, an active flag,
// its components and its children. It owns its components and its children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

class Scene;

class SceneObject {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Path of names from the root, joined by "/".
  std::string Path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  // The scene the object lives in, or none for a template's objects.
  Scene* scene() const { return scene_; }
  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // Destroy() was called; the object leaves the scene at the end of the frame.
  bool PendingDestroy() const { return pending_destroy_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  // Takes a component made elsewhere (a copy, a loaded one).
  Component& Attach(std::unique_ptr<Component> component);
  // Removes a component; it is gone (handles read none) at the end of the frame, at once
  // outside a scene.
  void RemoveComponent(Component& component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->removed_) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    ForEachComponent<T>([&](T& typed) { found.push_back(&typed); });
    return found;
  }
  // Calls `visit` with each component of type T, as GetComponents lists them, without making
  // the list (for walks over the whole interface every frame). A component `visit` adds is
  // visited too.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->removed_) continue;
      if (auto* typed = dynamic_cast<T*>(c)) visit(*typed);
    }
  }
  // First component of type T on this object or below it, depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Creates a child object (runtime: its components' creation hooks run as they are added).
  SceneObject& CreateChild(std::string name);
  // Moves this object under `new_parent` (none: to the scene's roots), keeping its world
  // position.
  void SetParent(SceneObject* new_parent);

  // Finds a descendant by a path of names ("A/B/C"), or none.
  SceneObject* Find(std::string_view path);

  // Moves on whenever a child joins or leaves, is switched, is marked for destruction, or gets
  // or loses a component: while it stands still, so do the children and what they carry.
  std::uint64_t childrenVersion() const { return children_version_; }

 private:
  friend class Scene;
  friend class Transform;
  void AdoptChild(std::unique_ptr<SceneObject> child);
  std::unique_ptr<SceneObject> ReleaseChild(SceneObject& child);
  void SetSceneRecursive(Scene* scene);
  void TellParent() {
    if (parent_ != nullptr) ++parent_->children_version_;
  }

  std::string name_;
  Transform transform_{*this};
  bool active_ = true;
  bool pending_destroy_ = false;
  // Its place among its siblings (or the roots): children and roots are only ever appended,
  // each with a key above every earlier sibling's, so the keys order them.
  std::uint64_t sibling_key_ = 0;
  std::uint64_t last_child_key_ = 0;
  std::uint64_t children_version_ = 0;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

}  // namespace engine
