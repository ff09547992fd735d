// Component: a piece of behaviour on a scene object, called by the runtime through its hooks.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/time/DateTime.hpp"

namespace engine {

class Collider;
class Routine;
class Scene;
class SceneObject;
class Transform;

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  // The scene the component lives in; components of a template have none.
  Scene* sceneOrNull() const { return scene_ != nullptr ? scene_ : OwnersScene(); }
  Scene& scene() const {
    Scene* s = sceneOrNull();
    assert(s != nullptr && "component is not in a scene");
    return *s;
  }
  bool InScene() const { return sceneOrNull() != nullptr; }

  // A switched-off component gets no frame ticks and its first-frame hook waits until it is
  // switched on; pointer and overlap hooks are still delivered.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) {
    if (enabled_ != on) Switch(on);
  }
  // Tells the scene's systems that a setting of this component changed (a collider's shape).
  void ReportChanged();
  // Tells the scene's systems that only the component's look changed (the drawing redraws).
  void ReportLookChanged();
  // Sleep: a component whose frame tick has nothing to do until a moment of the scene's clock
  // skips its frame ticks until then, and costs a frame nothing meanwhile. It wakes when the
  // clock reaches `until`, on Wake(), when `watched` is switched, reports a change or leaves the
  // scene, and whenever it stops ticking (switched off, its object deactivated, removed or
  // destroyed); OnWake runs as it wakes, whatever woke it. Only a ticking component sleeps.
  void SleepUntil(DateTime until, const Component* watched = nullptr);
  // Ticks again from the frame-tick step that follows (or the current one, ahead of the walk).
  void Wake();
  bool Asleep() const { return sleep_ticket_ != 0; }
  // Said from a frame or late-frame tick: this tick changed nothing, and the ticks that follow
  // change nothing before the scene's clock reads `until` unless something else happens first
  // (input, another component's work, a routine, a change the scene hears of). A frame in which
  // every tick said so, and nothing else happened, lets the frames after it be skipped until
  // the soonest such moment (Scene::SkipFrame). A tick that says nothing keeps frames running.
  void TickIdle(DateTime until = DateTime::MaxValue());
  bool HadFirstFrame() const { return first_frame_done_; }
  bool Created() const { return created_; }
  // RemoveComponent was called; the component leaves at the end of the frame.
  bool Removed() const { return removed_; }

  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

  // Hooks, in the order the frame runs them (see Scene::RunFrame).
  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerTap() {}
  virtual void OnOverlapStay(Collider&) {}
  virtual void OnOverlapEnd(Collider&) {}
  virtual void OnPause(bool) {}
  virtual void OnQuit() {}
  virtual void OnDestroyed() {}
  // The component's sleep ends (see SleepUntil). It may not change the scene.
  virtual void OnWake() {}

  // Timed routines owned by this component: they die with it.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  // Calls `operation` on this component after `seconds` of game time, unless it is gone.
  template <class C>
  void CallLater(float seconds, void (C::*operation)()) {
    C* self = static_cast<C*>(this);
    ScheduleCall(seconds, [self, operation] { (self->*operation)(); });
  }

  // A component whose object is inactive waits for its creation and first-frame hooks until the
  // object becomes active. A class that must set itself up with the scene wherever it sits (a
  // shop panel's content, made before the panel is first shown) says so here: it gets both
  // hooks as if its object were active, and its ticks still wait for the object.
  virtual bool StartsWithScene() const { return false; }

  // The frame, pause and quit hooks a class overrides: the scene keeps only such components in
  // its tick lists and sends the pause and quit only to them.
  // (ComponentOf reads them from the class, so hooks are overridden as public members.)
  enum FrameHooks : std::uint8_t {
    kFrameHook = 1,
    kLateFrameHook = 2,
    kPauseHook = 4,
    kQuitHook = 8,
  };
  virtual std::uint8_t OverriddenFrameHooks() const {
    return kFrameHook | kLateFrameHook | kPauseHook | kQuitHook;
  }

  // Implemented by ComponentOf<Derived>.
  virtual std::string_view TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void VisitFields(FieldVisitor& visitor) = 0;

 protected:
  Component() = default;
  // A copy starts unattached, with the original's switch and none of its runtime flags.
  Component(const Component& other) : enabled_(other.enabled_) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class TickList;
  friend class SleepQueue;
  void ScheduleCall(float seconds, std::function<void()> call);
  Scene* OwnersScene() const;
  void Switch(bool on);

  SceneObject* owner_ = nullptr;
  // The scene's bookkeeping, never copied: the scene it joined, its creation number, the hooks
  // the class overrides, whether it is leaving the scene, and its places in the tick lists.
  // Kept next to the switches, which a frame reads together.
  Scene* scene_ = nullptr;
  std::uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool first_frame_done_ = false;
  bool removed_ = false;
  bool gone_ = false;
  bool starts_with_scene_ = false;
  std::uint8_t frame_hooks_ = 0;
  std::uint8_t listed_ = 0;
  std::uint8_t due_ = 0;
  // While it sleeps: its ticket in the scene's sleep queue (0: awake), the component whose
  // switching wakes it and the next sleeper watching that one; and the first sleeper watching
  // this component.
  std::uint64_t sleep_ticket_ = 0;
  const Component* sleep_watch_ = nullptr;
  Component* next_watcher_ = nullptr;
  mutable Component* watchers_ = nullptr;
  std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

// Base of every concrete component: copying and the field list come from the derived class.
//   class Plant : public ComponentOf<Plant, Buildable> { ... template <class V> void Fields(V&); };
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void VisitFields(FieldVisitor& visitor) override { static_cast<Derived&>(*this).Fields(visitor); }
  std::string_view TypeName() const override { return Derived::kTypeName; }
  std::uint8_t OverriddenFrameHooks() const override {
    // A hook nobody overrides is still Component's own member.
    std::uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::OnFrame), void (Component::*)()>) {
      hooks |= Component::kFrameHook;
    }
    if constexpr (!std::is_same_v<decltype(&Derived::OnLateFrame), void (Component::*)()>) {
      hooks |= Component::kLateFrameHook;
    }
    if constexpr (!std::is_same_v<decltype(&Derived::OnPause), void (Component::*)(bool)>) {
      hooks |= Component::kPauseHook;
    }
    if constexpr (!std::is_same_v<decltype(&Derived::OnQuit), void (Component::*)()>) {
      hooks |= Component::kQuitHook;
    }
    return hooks;
  }

 protected:
  using Base::Base;
};

}  // namespace engine
