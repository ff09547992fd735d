// Scene: owns every scene object and runs the frame, always in one order.
#pragma once

#include <cassert>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/routine/Scheduler.hpp"
#include "engine/scene/CreationOrderList.hpp"
#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/FrameTime.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/SleepQueue.hpp"
#include "engine/scene/TickList.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/time/Clock.hpp"

namespace engine {

class Culture;
class DateTime;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // ---- Building the scene.
  // While a load is open, creation hooks wait; closing it runs every creation hook in scene
  // order, so all of them run before any first-frame hook.
  // A creation hook that throws reaches the code that closes the load; a load left by an
  // exception runs no creation hook.
  class Loading {
   public:
    explicit Loading(Scene& scene)
        : scene_(&scene), exceptions_at_start_(std::uncaught_exceptions()) {
      ++scene_->loading_depth_;
    }
    ~Loading() noexcept(false) {
      scene_->EndLoading(std::uncaught_exceptions() > exceptions_at_start_);
    }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

   private:
    Scene* scene_;
    int exceptions_at_start_;
  };
  Loading BeginLoading() { return Loading(*this); }
  bool IsLoading() const { return loading_depth_ > 0; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Deep copy of `original` (a template or a live object) in its state at this moment, under
  // `parent` (none: a root) at world `position`. Handles that point inside the copied tree
  // point into the copy. The copy's creation hooks run inside this call (unless loading).
  SceneObject& Copy(const SceneObject& original, SceneObject* parent, Vec3 position);
  SceneObject& Copy(const SceneObject& original, SceneObject* parent = nullptr);
  // The object and everything below it leave the scene at the end of the current frame.
  void Destroy(SceneObject& object);

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // Every object in scene order (depth first over the roots), active or not.
  std::vector<SceneObject*> AllObjects() const;
  // First active object whose path ends with `path` ("A/B" or a plain name), in scene order.
  SceneObject* FindActive(std::string_view path) const;
  template <class T>
  T* FindComponent() const {
    for (SceneObject* object : AllObjects()) {
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // ---- Running.
  // Runs exactly one frame of `delta` seconds:
  //   1 first-frame hooks due, 2 physics (overlap reports), 3 pointer hooks and interface
  //   clicks, 4 frame ticks, 5 routines and delayed calls due, 6 late frame ticks, 7 drawing,
  //   8 destroyed objects leave the scene.
  void RunFrame(float delta);
  void SendPause(bool paused);
  void SendQuit();

  // ---- The frame gate. A frame in which every ticking component said its tick was idle
  // (Component::TickIdle), no other hook, routine or delayed call ran, nothing moved, switched,
  // came, went or changed its look, nobody fell asleep or woke, and every frame system settled
  // (FrameSystem::Settled) leaves the scene settled: until the soonest moment something may
  // change (a sleeper's, an idle tick's, a routine's or a call's) or until anything stirs the
  // scene, the frames that follow would do nothing. SkipFrame(delta) passes such a frame,
  // keeping the frame count, the game time, the clock and the scheduler's time as RunFrame
  // would; it returns false, touching nothing, when the frame must run.
  bool SkipFrame(float delta);
  // The two halves of SkipFrame: whether the frame can be passed (`now` gets what the clock
  // will read in it), and the passing.
  bool CanPassFrame(float delta, DateTime& now) const;
  void PassFrame(float delta, DateTime now);
  // The last frame left the scene settled and nothing stirred it since.
  bool Settled() const;
  // Frames passed by SkipFrame.
  std::int64_t framesSkipped() const { return frames_skipped_; }

  const FrameTime& time() const { return time_; }
  float delta() const { return time_.delta; }
  Scheduler& scheduler() { return scheduler_; }

  // The wall clock of the game (system or simulated). Local time.
  void SetClock(Clock* clock) { clock_ = clock; }
  Clock& clock() const {
    assert(clock_ != nullptr && "the scene has no clock");
    return *clock_;
  }
  DateTime Now() const { return clock().Now(); }
  // The clock as the last frame-tick step read it, for the step whose turn for `component` has
  // come: what a component asleep then would have read at its own tick. Before the first step,
  // the clock's reading now.
  DateTime TickedNow(const Component& component) const;
  // The device's culture (Culture::Current), looked up once per frame rather than by every
  // text that needs it; outside a frame it is looked up at every call.
  const Culture& culture() const;

  // ---- Engine services (physics world, pointer, camera registry, renderer, ...), owned by
  // the scene and destroyed after its objects.
  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    return AddSharedService(std::shared_ptr<T>(std::move(service)));
  }
  // The same for a service that outlives the scene or is shared by several (content loaded
  // once for many scenes).
  template <class T>
  T& AddSharedService(std::shared_ptr<T> holder) {
    T& ref = *holder;
    services_[std::type_index(typeid(T))] = holder;
    service_order_.push_back(holder);
    if constexpr (std::is_base_of_v<FrameSystem, T>) {
      systems_.push_back(&ref);
      ref.Attached(*this);
    }
    return ref;
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // All components in creation order (destroyed ones are dropped at the end of a frame).
  const std::vector<Component*>& components() const { return components_.items(); }
  // The scene's components of type T (removed ones included until they leave), in creation
  // order. Kept as components come and go; the first call for a type walks the scene once.
  template <class T>
  const std::vector<T*>& ComponentsOfType() const;
  // True when `a` comes before `b` in scene order (depth first over the roots, the order of
  // AllObjects()). Costs the depth of the two objects, whatever the size of the scene.
  static bool InSceneOrder(const SceneObject& a, const SceneObject& b);

  // Counts every component switched off, removed or gone from the scene: while it stands
  // still, every component that was on is still on and still there.
  std::uint64_t switchOffs() const { return switch_offs_; }
  // Counts every report of an object moved, scaled, switched, put under another parent or given
  // or deprived of a component: while it stands still, every object is where it was, under the
  // same parent, with the same components (what is worked out from that can be kept).
  std::uint64_t objectChanges() const { return object_changes_; }
  // The same less the moves and scalings: while it stands still, every object is under the
  // same parent with the same components, wherever it went.
  std::uint64_t structureChanges() const { return structure_changes_; }

  // Bookkeeping the scene's objects and components report (not for game code).
  void ComponentSwitched(Component& component);
  void ComponentLookChanged(Component& component);
  void ObjectChanged(SceneObject& object);
  void ObjectMoved(SceneObject& object);

 private:
  friend class SceneObject;
  friend class Component;
  void Sleep(Component& component, DateTime until, const Component* watched);
  void TickIdle(DateTime until);
  void SettleAfterFrame(std::uint64_t stir_at_start, std::uint64_t activity_at_start);
  bool Due(double game_time, const DateTime* now) const;
  void Wake(Component& component);
  void EndSleep(Component& component);
  void Unwatch(Component& component);
  void WakeWatchers(const Component& changed);
  void BeginTickStep();
  // Whether the component gets its hooks (switched on, created, on an active object, staying),
  // and whether it is due for frame ticks, asleep or not.
  static bool Live(const Component& component);
  // Whether the component may have its first-frame hook: live, or created on an inactive object
  // and starting with the scene.
  static bool Startable(const Component& component);
  bool Ticks(const Component& component) const;
  void RegisterComponent(Component& component);
  void RunCreationHook(Component& component);
  // Creation hooks of the components below `object` (on the path `active` says): all of them
  // where the path is active, only those starting with the scene elsewhere.
  void RunCreationHooksBelow(SceneObject& object, bool active);
  void Destroy(SceneObject& owner, Component& component);
  std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);
  void AdoptRoot(std::unique_ptr<SceneObject> root);
  void Insert(std::unique_ptr<SceneObject> object, SceneObject* parent);
  void RegisterTree(SceneObject& object);
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, const Vec3* position);
  void EndLoading(bool abandoned);
  void FlushDestroyed();
  void DestroyNow(SceneObject& object);
  void UnregisterTree(SceneObject& object, std::vector<Component*>& gone);
  void RefreshDue(Component& component);
  void RefreshDueBelow(SceneObject& object);
  // Calls `hook` on every created component of every active object whose class overrides it
  // (`which`, one of Component's hook bits), in scene order.
  template <class Hook>
  void SendToCreated(std::uint8_t which, Hook hook);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  CreationOrderList<Component> components_;
  // The components whose class overrides the pause or the quit hook.
  CreationOrderList<Component> pause_and_quit_;
  std::vector<Component*> pending_creation_;
  struct PendingObject {
    SceneObject* object;
    std::weak_ptr<Lifetime> life;
  };
  struct PendingComponent {
    SceneObject* owner;
    Component* component;
    std::weak_ptr<Lifetime> life;
  };
  std::vector<PendingObject> pending_destroy_;
  std::vector<PendingComponent> pending_removal_;
  int loading_depth_ = 0;
  FrameTime time_;
  Scheduler scheduler_;
  Clock* clock_ = nullptr;
  mutable const Culture* frame_culture_ = nullptr;
  bool in_frame_ = false;
  std::vector<FrameSystem*> systems_;
  // Components due for their first-frame hook, their frame ticks and their late ticks.
  TickList first_frames_{0};
  TickList frame_ticks_{1};
  TickList late_ticks_{2};
  std::uint64_t last_sequence_ = 0;
  SleepQueue sleepers_;
  std::vector<Component*> waking_;
  // The clock at the current (or last) frame-tick step and at the one before, and the creation
  // number the step's walk has reached (all of them once it is over).
  DateTime tick_now_;
  DateTime previous_tick_now_;
  bool ticked_ = false;
  std::uint64_t tick_turn_ = UINT64_MAX;
  std::uint64_t switch_offs_ = 0;
  std::uint64_t object_changes_ = 0;
  std::uint64_t structure_changes_ = 0;
  // The frame gate: `stir_` counts everything that may make the next frame differ from the
  // last (changes, sleeps, wakes, hooks, pauses); a tick that says it was idle sets
  // `tick_idle_`, a frame in which anything was not idle sets `busy_`.
  std::uint64_t stir_ = 0;
  bool busy_ = false;
  bool tick_idle_ = false;
  DateTime idle_until_ = DateTime::MaxValue();
  bool settled_ = false;
  std::uint64_t settled_stir_ = 0;
  std::uint64_t settled_activity_ = 0;
  double next_game_time_ = 0;
  std::int64_t next_wall_ticks_ = 0;
  std::int64_t frames_skipped_ = 0;
  struct RegistryBase {
    virtual ~RegistryBase() = default;
    virtual void Add(Component& component) = 0;
    virtual void Drop(Component& gone) = 0;
  };
  template <class T>
  struct Registry final : RegistryBase {
    CreationOrderList<T> members;
    void Add(Component& component) override {
      if (auto* typed = dynamic_cast<T*>(&component)) members.Add(typed, component.sequence_);
    }
    void Drop(Component& gone) override {
      if (dynamic_cast<T*>(&gone) != nullptr) members.Remove(gone.sequence_);
    }
  };
  mutable std::unordered_map<std::type_index, std::unique_ptr<RegistryBase>> registries_;
  // The last key handed to a root: roots, like children, are ordered by their keys.
  std::uint64_t last_root_key_ = 0;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> service_order_;
};

template <class T>
const std::vector<T*>& Scene::ComponentsOfType() const {
  auto& slot = registries_[std::type_index(typeid(T))];
  if (slot == nullptr) {
    auto registry = std::make_unique<Registry<T>>();
    for (Component* c : components_.items()) registry->Add(*c);
    slot = std::move(registry);
  }
  return static_cast<const Registry<T>&>(*slot).members.items();
}

}  // namespace engine
