// Ref<T>: a weak handle to a scene object, its transform or one of its components.
// It reads as none once its target has left the scene (or its template was freed).
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

class SceneObject;
class Transform;
class Component;

// A token every scene object and component owns; handles watch it.
struct Lifetime {};

// What a handle needs from scene objects and components, defined in Ref.cpp. Declared here on
// incomplete types so that this header stays at the bottom of the include graph (Component.hpp
// and Fields.hpp include it) and a handle works wherever it is used.
namespace ref_detail {
std::weak_ptr<Lifetime> LifetimeOf(const SceneObject& object);
std::weak_ptr<Lifetime> LifetimeOf(const Transform& transform);
std::weak_ptr<Lifetime> LifetimeOf(const Component& component);
Transform& TransformOf(SceneObject& object);
// The object's first component (not removed) for which `matches` holds, or none.
Component* FirstComponent(SceneObject& object, bool (*matches)(Component&));
}  // namespace ref_detail

class RefBase {
 public:
  enum class Kind { Object, Transform, Component };

  explicit RefBase(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  bool IsSet() const { return target_ != nullptr && !life_.expired(); }
  // The pointer as stored: SceneObject*, Transform* or Component* according to kind().
  void* RawTarget() const { return IsSet() ? target_ : nullptr; }
  // The pointer last assigned, whether or not its target still exists: for code that only
  // needs to know the handle was not pointed elsewhere (reading it is not a use).
  const void* AssignedTarget() const { return target_; }
  void Reset() {
    target_ = nullptr;
    life_.reset();
  }
  // Points the handle at `target`, which must be of this handle's kind and type (the copy
  // remaps a handle to the counterpart of its old target, which always is).
  void AssignRaw(void* target, std::weak_ptr<Lifetime> life) {
    target_ = target;
    life_ = std::move(life);
  }
  // Points the handle at the fitting part of `object`: itself, its transform, or its first
  // component of the handle's type. Returns false when there is no such part.
  bool AssignFromObject(SceneObject& object);

 protected:
  using ObjectPicker = void* (*)(SceneObject&);
  Kind kind_;
  void* target_ = nullptr;
  std::weak_ptr<Lifetime> life_;
  ObjectPicker pick_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() : RefBase(KindOf()) { Init(); }
  Ref(std::nullptr_t) : Ref() {}
  Ref(T* target) : Ref() {
    if (target != nullptr) Set(*target);
  }
  Ref(T& target) : Ref() { Set(target); }

  T* get() const {
    void* raw = RawTarget();
    if (raw == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(static_cast<Component*>(raw));
    } else {
      return static_cast<T*>(raw);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

 private:
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return Kind::Object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      return Kind::Transform;
    } else {
      return Kind::Component;
    }
  }
  static void* Pick(SceneObject& object) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return &object;
    } else if constexpr (std::is_same_v<T, Transform>) {
      return &ref_detail::TransformOf(object);
    } else {
      return ref_detail::FirstComponent(object, [](Component& c) {
        // A handle to Component itself takes any component (GCC warns on the identity cast).
        if constexpr (std::is_same_v<T, Component>) {
          return true;
        } else {
          return dynamic_cast<T*>(&c) != nullptr;
        }
      });
    }
  }
  void Init() { pick_ = &Ref::Pick; }
  void Set(T& target) {
    if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>) {
      AssignRaw(&target, ref_detail::LifetimeOf(target));
    } else {
      Component& c = target;
      AssignRaw(&c, ref_detail::LifetimeOf(c));
    }
  }
};

}  // namespace engine
