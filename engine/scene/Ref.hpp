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

class RefBase {
 public:
  enum class Kind { Object, Transform, Component };

  explicit RefBase(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  bool IsSet() const { return target_ != nullptr && !life_.expired(); }
  // The pointer as stored: SceneObject*, Transform* or Component* according to kind().
  void* RawTarget() const { return IsSet() ? target_ : nullptr; }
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
  // Defined in SceneObject.hpp, where scene objects and components are complete.
  static void* Pick(SceneObject& object);
  void Init() { pick_ = &Ref::Pick; }
  void Set(T& target);
};

}  // namespace engine
