// The component runtime's frame loop, creation and destruction (written by hand: the hook
// order is this game's own contract).
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cassert>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/time/Clock.hpp"
#include "engine/time/Culture.hpp"

namespace engine {

namespace {

// Builds, runs and takes down a tree of scene objects. New components are numbered and registered,
// then pass through creation hooks into the due lists, which RefreshDue recomputes from each
// component's flags and RunFrame walks in a fixed order. Destruction is only queued by Destroy and
// carried out by FlushDestroyed at the end of a frame, so pointers taken during a step stay
// usable. State changes bump stir_; SettleAfterFrame compares it with its value at the frame's
// start to decide whether later frames may be passed over by SkipFrame.
void CollectObjects(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children()) CollectObjects(*child, out);
}

// What a copy maps: every object, transform and component of the original tree to its twin.
struct CopyMap {
  struct Target {
    void* pointer;
    std::weak_ptr<Lifetime> life;
  };
  // Keys are the same raw pointers a handle stores (SceneObject*, Transform* or Component*), so
  // RawTarget() can be looked up without knowing the handle's type.
  std::unordered_map<const void*, Target> targets;
};

class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const CopyMap& map) : map_(map) {}
  void Visit(std::string_view, RefBase& ref) override { Remap(ref); }
  void Visit(std::string_view, RefListBase& list) override {
    for (std::size_t i = 0; i < list.Size(); ++i) Remap(list.At(i));
  }
  // Handles inside records are remapped like the component's own.
  void Visit(std::string_view, RecordListBase& list) override {
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitRecord(i, *this);
  }

 private:
  // A handle to something outside the copied tree is not in the map and keeps its target, so the
  // copy shares it with the original. A handle that reads as none is left alone.
  void Remap(RefBase& ref) const {
    void* raw = ref.RawTarget();
    if (raw == nullptr) return;
    auto it = map_.targets.find(raw);
    if (it != map_.targets.end()) ref.AssignRaw(it->second.pointer, it->second.life);
  }
  const CopyMap& map_;
};

}  // namespace

// The callback tests clock_ each time it is called, so a clock set after construction is picked
// up. Without one, wall time is the game time converted to ticks.
Scene::Scene() {
  scheduler_.SetWallClock([this] {
    return clock_ != nullptr ? clock_->Now().Ticks()
                             : static_cast<std::int64_t>(time_.time * TimeSpan::kTicksPerSecond);
  });
}

Scene::~Scene() {
  // Routines end first, while the components their frames point at still exist (as when an
  // object is destroyed); then the objects (their destruction hooks may still use services),
  // then the services in the reverse order of their adding.
  scheduler_.Clear();
  sleepers_.Clear();
  first_frames_.Clear();
  frame_ticks_.Clear();
  late_ticks_.Clear();
  systems_.clear();  // nothing is reported while the scene comes down
  for (SceneObject* object : AllObjects()) {
    for (const auto& c : object->components()) {
      if (c->created_) c->OnDestroyed();
    }
  }
  scheduler_.Clear();  // anything a destruction hook started
  roots_.clear();
  components_.Clear();
  pause_and_quit_.Clear();
  services_.clear();
  while (!service_order_.empty()) service_order_.pop_back();
}

// Within a frame the culture is looked up at the first request and then kept, so hooks of one
// frame see the same one. RunFrame clears the pointer at its start; outside a frame each call asks
// afresh.
const Culture& Scene::culture() const {
  if (!in_frame_) return Culture::Current();
  if (frame_culture_ == nullptr) frame_culture_ = &Culture::Current();
  return *frame_culture_;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *object;
  Insert(std::move(object), parent);
  return ref;
}

void Scene::Insert(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  if (parent != nullptr) {
    assert(parent->scene() == this);
    parent->AdoptChild(std::move(object));
  } else {
    AdoptRoot(std::move(object));
  }
}

// Keys only grow and roots are appended, so the order of keys equals the order of roots_.
// InSceneOrder compares the keys and depends on this.
void Scene::AdoptRoot(std::unique_ptr<SceneObject> root) {
  root->sibling_key_ = ++last_root_key_;
  root->parent_ = nullptr;
  root->SetSceneRecursive(this);
  roots_.push_back(std::move(root));
}

// Hands ownership to the caller without unregistering any component; FlushDestroyed has done that
// before DestroyNow comes here.
std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == &root) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  }
  assert(false && "not a root of this scene");
  return nullptr;
}

namespace {

// Builds the twin of `original` below `into` (already made), recursively.
void CloneInto(const SceneObject& original, SceneObject& into, CopyMap& map) {
  into.SetActive(original.activeSelf());
  into.transform().SetLocalPosition(original.transform().localPosition());
  into.transform().SetLocalScale(original.transform().localScale());
  map.targets[&original] = {&into, into.lifetime()};
  // The transform is entered with its object's token, matching what LifetimeOf gives for a
  // transform.
  map.targets[&original.transform()] = {&into.transform(), into.lifetime()};
  for (const auto& component : original.components()) {
    if (component->Removed()) continue;  // leaving at the end of this frame: not copied
    std::unique_ptr<Component> twin = component->Clone();
    // Recorded before Attach, because the move leaves `twin` empty.
    map.targets[component.get()] = {twin.get(), twin->lifetime()};
    into.Attach(std::move(twin));
  }
  for (const auto& child : original.children()) {
    CloneInto(*child, into.CreateChild(child->name()), map);
  }
}

}  // namespace

SceneObject& Scene::Copy(const SceneObject& original, SceneObject* parent) {
  return CopyTree(original, parent, nullptr);
}

SceneObject& Scene::Copy(const SceneObject& original, SceneObject* parent, Vec3 position) {
  return CopyTree(original, parent, &position);
}

// The order matters: clone the whole tree, remap handles, insert, place, register, then run hooks.
// Remapping waits for the complete map because a handle may point to an object cloned later than
// its owner. Registration precedes the hooks because it sets starts_with_scene_, which
// RunCreationHooksBelow reads.
SceneObject& Scene::CopyTree(const SceneObject& original, SceneObject* parent,
                             const Vec3* position) {
  // The twin is built outside the scene, so no hook runs before every handle is remapped.
  auto copy = std::make_unique<SceneObject>(original.name());
  CopyMap map;
  CloneInto(original, *copy, map);
  std::vector<SceneObject*> objects;
  CollectObjects(*copy, objects);
  RemapVisitor remap(map);
  for (SceneObject* object : objects) {
    for (const auto& component : object->components()) component->VisitFields(remap);
  }
  SceneObject& ref = *copy;
  Insert(std::move(copy), parent);
  // Placed before the creation hooks run, as if it had been made there.
  if (position != nullptr) ref.transform().SetPosition(*position);
  RegisterTree(ref);
  // Activity is asked after insertion, so an inactive parent holds back the creation hooks of a
  // copy that is itself active.
  RunCreationHooksBelow(ref, ref.activeInHierarchy());
  return ref;
}

void Scene::RegisterTree(SceneObject& object) {
  for (const auto& c : object.components()) RegisterComponent(*c);
  for (const auto& child : object.children()) RegisterTree(*child);
}

// Sequence numbers only grow, which CreationOrderList needs for its binary search. The due lists
// are not touched yet: until RunCreationHook sets created_, the component is neither Live nor
// Startable.
void Scene::RegisterComponent(Component& component) {
  component.scene_ = this;
  component.sequence_ = ++last_sequence_;
  component.frame_hooks_ = component.OverriddenFrameHooks();
  component.starts_with_scene_ = component.StartsWithScene();
  components_.Add(&component, component.sequence_);
  if ((component.frame_hooks_ & (Component::kPauseHook | Component::kQuitHook)) != 0)
    pause_and_quit_.Add(&component, component.sequence_);
  for (auto& [type, registry] : registries_) registry->Add(component);
  for (FrameSystem* s : systems_) s->ComponentAdded(component);
  ObjectChanged(component.object());
}

bool Scene::Live(const Component& c) {
  return !c.gone_ && !c.removed_ && c.enabled_ && c.created_ && c.owner_ != nullptr &&
         c.owner_->activeInHierarchy();
}

// Differs from Live in one case: a component that starts with the scene gets its first-frame hook
// even on an inactive object. It still does not tick there, since ticking needs Live.
bool Scene::Startable(const Component& c) {
  return !c.gone_ && !c.removed_ && c.enabled_ && c.created_ && c.owner_ != nullptr &&
         (c.starts_with_scene_ || c.owner_->activeInHierarchy());
}

bool Scene::Ticks(const Component& c) const {
  return Live(c) && c.first_frame_done_ && (c.frame_hooks_ & Component::kFrameHook);
}

// Derives membership of the three lists from the flags, so it must run after any flag it reads has
// changed. For example, a sleeping component that is switched off is no longer live: its sleep
// ends with OnWake and it leaves both tick lists. One that is merely asleep stays live and keeps
// its late tick, but is held out of frame_ticks_.
void Scene::RefreshDue(Component& c) {
  const bool live = Live(c);
  const bool ticks = live && c.first_frame_done_ && (c.frame_hooks_ & Component::kFrameHook);
  if (!ticks && c.Asleep()) EndSleep(c);
  first_frames_.Set(c, !c.first_frame_done_ && (live || Startable(c)));
  frame_ticks_.Set(c, ticks && !c.Asleep());
  late_ticks_.Set(c, live && c.first_frame_done_ && (c.frame_hooks_ & Component::kLateFrameHook));
}

// Takes a ticking component out of the frame walk until `until`, or until `watched` changes. A
// component that does not tick is ignored, and a second call replaces the earlier sleep and watch
// without calling OnWake.
void Scene::Sleep(Component& c, DateTime until, const Component* watched) {
  assert(clock_ != nullptr && "sleeping needs the scene's clock");
  if (!Ticks(c)) return;
  ++stir_;
  if (c.Asleep()) {
    sleepers_.Cancel(c);
    Unwatch(c);
  }
  sleepers_.Push(c, until.Ticks());
  if (watched != nullptr) {
    c.sleep_watch_ = watched;
    // Watchers form a linked list through the components themselves, newest first: if A and then B
    // watch the same component, its watchers_ is B and B's next_watcher_ is A.
    c.next_watcher_ = watched->watchers_;
    watched->watchers_ = &c;
  }
  frame_ticks_.Set(c, false);
}

void Scene::Wake(Component& c) {
  ++stir_;
  EndSleep(c);
  // Asked again after OnWake has run, so a component that cannot tick any more is not put back
  // into the walk.
  frame_ticks_.Set(c, Ticks(c));
}

void Scene::EndSleep(Component& c) {
  sleepers_.Cancel(c);
  Unwatch(c);
  c.OnWake();
}

// Walks the links rather than the components, so removing the head needs no special case. In the
// chain B, A, removing A moves `link` to B's next_watcher_, which then becomes null. The loop has
// no end test: a set sleep_watch_ must mean that `c` is in that chain.
void Scene::Unwatch(Component& c) {
  if (c.sleep_watch_ == nullptr) return;
  Component** link = &c.sleep_watch_->watchers_;
  while (*link != &c) link = &(*link)->next_watcher_;
  *link = c.next_watcher_;
  c.sleep_watch_ = nullptr;
  c.next_watcher_ = nullptr;
}

void Scene::WakeWatchers(const Component& changed) {
  if (changed.watchers_ == nullptr) return;
  // Copied first because waking a component unlinks it from the chain being read. Asleep is tested
  // again for each one, since an earlier OnWake may have ended another's sleep.
  std::vector<Component*> watchers;
  for (Component* w = changed.watchers_; w != nullptr; w = w->next_watcher_) watchers.push_back(w);
  for (Component* w : watchers) {
    if (w->Asleep()) Wake(*w);
  }
}

// Fixes one moment for the whole tick step and keeps the previous one for TickedNow; in the first
// step both are the same. Woken components get OnWake before they join the walk, and busy_ keeps
// this frame from counting as settled.
void Scene::BeginTickStep() {
  const DateTime now = clock_->Now();
  previous_tick_now_ = ticked_ ? tick_now_ : now;
  tick_now_ = now;
  ticked_ = true;
  tick_turn_ = 0;
  if (sleepers_.empty()) return;
  waking_.clear();
  sleepers_.TakeDue(now.Ticks(), waking_);
  if (waking_.empty()) return;
  busy_ = true;
  for (Component* c : waking_) {
    Unwatch(*c);
    c->OnWake();
  }
  frame_ticks_.Join(waking_);
}

// Gives the moment of the component's latest turn in the walk. While number 5 is ticking, number 3
// gets this frame's moment and number 8 still gets the previous one. After the walk tick_turn_ is
// the largest value, so all get this frame's.
DateTime Scene::TickedNow(const Component& component) const {
  if (!ticked_) return Now();
  return component.sequence_ <= tick_turn_ ? tick_now_ : previous_tick_now_;
}

void Scene::RefreshDueBelow(SceneObject& object) {
  for (const auto& c : object.components()) RefreshDue(*c);
  for (const auto& child : object.children()) RefreshDueBelow(*child);
}

// Due lists are brought up to date before watchers wake, so their OnWake hooks meet the new state.
// Watchers wake for switching on as well as off; switch_offs_ counts only the latter and removals.
void Scene::ComponentSwitched(Component& component) {
  ++stir_;
  if (!component.enabled_ || component.removed_) ++switch_offs_;
  RefreshDue(component);
  WakeWatchers(component);
  for (FrameSystem* s : systems_) s->ComponentChanged(component);
}

void Scene::ComponentLookChanged(Component& component) {
  ++stir_;
  for (FrameSystem* s : systems_) s->LookChanged(component);
}

// Counts a structural change and then does what a plain move does, so object_changes_ covers both
// kinds while structure_changes_ leaves moves out.
void Scene::ObjectChanged(SceneObject& object) {
  ++structure_changes_;
  ObjectMoved(object);
}

void Scene::ObjectMoved(SceneObject& object) {
  ++object_changes_;
  ++stir_;
  for (FrameSystem* s : systems_) s->ObjectChanged(object);
}

// Parents come before their children, and siblings follow their keys. For root/x and root/y/z the
// paths part at x and y, so the keys of those two decide and z's own key is not read. An object
// does not precede itself, as sorting requires.
bool Scene::InSceneOrder(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return false;
  // The two paths from the roots down; where they part, the sibling that came first leads.
  auto path = [](const SceneObject& o) {
    std::vector<const SceneObject*> up;
    for (const SceneObject* p = &o; p != nullptr; p = p->parent()) up.push_back(p);
    return up;
  };
  const std::vector<const SceneObject*> pa = path(a);
  const std::vector<const SceneObject*> pb = path(b);
  auto ia = pa.rbegin();
  auto ib = pb.rbegin();
  while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) {
    ++ia;
    ++ib;
  }
  if (ia == pa.rend()) return true;   // `a` lies above `b`
  if (ib == pb.rend()) return false;  // `b` lies above `a`
  return (*ia)->sibling_key_ < (*ib)->sibling_key_;
}

// While a load is open the component is only queued, and EndLoading runs its hook. Otherwise
// created_ is set before OnCreate, so a nested call for the same component returns at once.
void Scene::RunCreationHook(Component& component) {
  if (component.created_ || component.removed_) return;
  if (IsLoading()) {
    pending_creation_.push_back(&component);
    return;
  }
  component.created_ = true;
  ++stir_;
  RefreshDue(component);
  component.OnCreate();
}

// Inactive branches are walked too, because components that start with the scene are created there
// as well. `active` carries the state of the whole path down, so each child adds only its own
// switch.
void Scene::RunCreationHooksBelow(SceneObject& object, bool active) {
  // Take the list first: a creation hook may add components.
  std::vector<Component*> here;
  for (const auto& c : object.components()) here.push_back(c.get());
  for (Component* c : here) {
    if (active || c->starts_with_scene_) RunCreationHook(*c);
  }
  std::vector<SceneObject*> children;
  for (const auto& child : object.children()) children.push_back(child.get());
  for (SceneObject* child : children) RunCreationHooksBelow(*child, active && child->activeSelf());
}

// Loads may nest; the queue is handled when the outermost one ends. It is moved out first, so a
// hook that opens another load fills a new queue instead of the one being walked.
void Scene::EndLoading(bool abandoned) {
  assert(loading_depth_ > 0);
  if (--loading_depth_ > 0) return;
  std::vector<Component*> pending = std::move(pending_creation_);
  pending_creation_.clear();
  // The load failed: its components stay uncreated.
  if (abandoned) return;
  for (Component* c : pending) {
    // Tested at each component's turn, because hooks earlier in the queue may have created,
    // removed, destroyed or deactivated it.
    if (c->created_ || c->removed_ || c->object().PendingDestroy()) continue;
    if (!c->starts_with_scene_ && !c->object().activeInHierarchy()) continue;
    c->created_ = true;
    ++stir_;
    RefreshDue(*c);
    c->OnCreate();
  }
}

// The whole subtree is marked at once, so PendingDestroy is true below `object` too, but only the
// top is queued. Memory and hooks wait for FlushDestroyed.
void Scene::Destroy(SceneObject& object) {
  assert(object.scene() == this);
  std::vector<SceneObject*> objects;
  CollectObjects(object, objects);
  for (SceneObject* o : objects) o->pending_destroy_ = true;
  ++stir_;
  object.TellParent();
  pending_destroy_.push_back({&object, object.lifetime()});
}

// The owner is queued as well because the component is finally erased from the owner's list. The
// token tells the flush whether the component still exists.
void Scene::Destroy(SceneObject& owner, Component& component) {
  pending_removal_.push_back({&owner, &component, component.lifetime()});
  ++stir_;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& root : roots_) CollectObjects(*root, out);
  return out;
}

// Accepts a full path or its tail, cut only at a '/'. "Barn/Door" finds "Farm/Barn/Door", where
// the character before the match at index 5 is '/', but not "Farm/OldBarn/Door", where it is 'd'.
// The first match in tree order wins, parents before children.
SceneObject* Scene::FindActive(std::string_view path) const {
  for (SceneObject* object : AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    const std::string full = object->Path();
    if (full == path) return object;
    if (full.size() > path.size() &&
        full.compare(full.size() - path.size(), path.size(), path) == 0 &&
        full[full.size() - path.size() - 1] == '/') {
      return object;
    }
  }
  return nullptr;
}

void Scene::RunFrame(float delta) {
  const std::uint64_t stir_at_start = stir_;
  const std::uint64_t activity_at_start = scheduler_.activity();
  busy_ = false;
  idle_until_ = DateTime::MaxValue();
  in_frame_ = true;
  frame_culture_ = nullptr;
  time_.frame += 1;
  time_.delta = delta;
  time_.time += delta;
  if (clock_ != nullptr) clock_->OnFrame(delta);
  scheduler_.Advance(time_.frame, time_.time);
  for (FrameSystem* s : systems_) s->BeginFrame(*this);

  // 1. First-frame hooks due. Components made by these hooks get theirs in this step too.
  first_frames_.Walk(std::numeric_limits<std::uint64_t>::max(), [this](Component& c) {
    // Set before RefreshDue, which then moves the component from the first-frame list to its tick
    // lists. Step 4 comes later in this frame, so the first tick can follow at once.
    c.first_frame_done_ = true;
    busy_ = true;
    RefreshDue(c);
    c.OnFirstFrame();
  });
  // 2. Physics: overlap reports.
  for (FrameSystem* s : systems_) s->PhysicsStep(*this);
  // 3. Pointer hooks and interface clicks.
  for (FrameSystem* s : systems_) s->PointerStep(*this);
  // 4. Frame ticks. Components added during a step wait for the next frame. Sleepers whose
  // moment has come join the walk at their places.
  if (clock_ != nullptr) BeginTickStep();
  // The limit is taken when the walk begins. A component registered by a tick gets a higher number
  // and so stays beyond it.
  frame_ticks_.Walk(last_sequence_, [this](Component& c) {
    tick_turn_ = c.sequence_;
    // Cleared before each hook; only a TickIdle call during that hook sets it. A single tick that
    // does not call it makes the frame busy.
    tick_idle_ = false;
    c.OnFrame();
    if (!tick_idle_) busy_ = true;
  });
  tick_turn_ = UINT64_MAX;
  // 5. Routines and delayed calls that are due.
  scheduler_.RunDue();
  // 6. Late frame ticks.
  late_ticks_.Walk(last_sequence_, [this](Component& c) {
    tick_idle_ = false;
    c.OnLateFrame();
    if (!tick_idle_) busy_ = true;
  });
  // 7. Drawing.
  for (FrameSystem* s : systems_) s->DrawStep(*this);
  for (FrameSystem* s : systems_) s->EndFrame(*this);
  // 8. Destroyed objects leave the scene.
  FlushDestroyed();
  in_frame_ = false;
  SettleAfterFrame(stir_at_start, activity_at_start);
}

// The earliest moment given in the frame is kept: calls with 500 and then 300 ticks leave 300, at
// which frames must run again.
void Scene::TickIdle(DateTime until) {
  tick_idle_ = true;
  if (until < idle_until_) idle_until_ = until;
}

// A frame settles when no hook was busy, neither counter moved, no first frame is waiting and the
// systems agree. The counters are stored too, so Settled can notice changes made between frames.
void Scene::SettleAfterFrame(std::uint64_t stir_at_start, std::uint64_t activity_at_start) {
  settled_stir_ = stir_;
  settled_activity_ = scheduler_.activity();
  settled_ = !busy_ && stir_ == stir_at_start && settled_activity_ == activity_at_start &&
             first_frames_.empty();
  for (FrameSystem* s : systems_) {
    if (!settled_) break;
    settled_ = s->Settled();
  }
  if (!settled_) return;
  // Infinity here and the largest tick count below stand for no wake at all, which is how Due
  // reads them. The scheduler is asked last, with idle ticks and sleepers already counted in.
  next_game_time_ = std::numeric_limits<double>::infinity();
  next_wall_ticks_ = std::min(idle_until_.Ticks(), sleepers_.Earliest());
  settled_ = scheduler_.NextWake(next_game_time_, next_wall_ticks_);
}

bool Scene::Settled() const {
  if (!settled_ || stir_ != settled_stir_ || scheduler_.activity() != settled_activity_) {
    return false;
  }
  // A system may have been asked for another frame since (a window's picture lost).
  for (const FrameSystem* s : systems_) {
    if (!s->Settled()) return false;
  }
  return true;
}

// Either timeline can end the idle stretch. kTimeSlack lets a game time that falls just short
// through rounding count as reached.
bool Scene::Due(double game_time, const DateTime* now) const {
  if (game_time + Scheduler::kTimeSlack >= next_game_time_) return true;
  if (next_wall_ticks_ == std::numeric_limits<std::int64_t>::max()) return false;
  // Without a clock the scheduler's wall clock is the game time.
  const std::int64_t ticks = now != nullptr
                                 ? now->Ticks()
                                 : static_cast<std::int64_t>(game_time * TimeSpan::kTicksPerSecond);
  return ticks >= next_wall_ticks_;
}

// Tests the moment the next frame would have, without advancing anything. `now` is written only
// for a settled scene with a clock.
bool Scene::CanPassFrame(float delta, DateTime& now) const {
  if (!Settled()) return false;
  if (clock_ != nullptr) now = clock_->NowAfterFrame(delta);
  return !Due(time_.time + delta, clock_ != nullptr ? &now : nullptr);
}

// On false nothing has advanced, and the caller still has to run the frame.
bool Scene::SkipFrame(float delta) {
  DateTime now;
  if (!CanPassFrame(delta, now)) return false;
  PassFrame(delta, now);
  return true;
}

// Call only after CanPassFrame agreed, with the `now` it gave. tick_turn_ is still at its largest
// value from the last full frame, so TickedNow returns this moment to all components.
void Scene::PassFrame(float delta, DateTime now) {
  // What RunFrame keeps of a frame in which nothing happens.
  time_.frame += 1;
  time_.delta = delta;
  time_.time += delta;
  if (clock_ != nullptr) {
    clock_->OnFrame(delta);
    previous_tick_now_ = ticked_ ? tick_now_ : now;
    tick_now_ = now;
    ticked_ = true;
  }
  scheduler_.Advance(time_.frame, time_.time);
  ++frames_skipped_;
}

template <class Hook>
void Scene::SendToCreated(std::uint8_t which, Hook hook) {
  // Only the few components that listen, not every object of the scene. A hook may add
  // components: the ones there when the call began are the ones called.
  std::vector<Component*> listening;
  for (Component* c : pause_and_quit_.items()) {
    if ((c->frame_hooks_ & which) != 0 && !c->gone_) listening.push_back(c);
  }
  const auto place_on_object = [](const Component& c) {
    const auto& on = c.object().components();
    std::size_t i = 0;
    while (i < on.size() && on[i].get() != &c) ++i;
    return i;
  };
  // Puts the listeners, gathered in creation order, into tree order, and those on one object into
  // their order on it.
  std::stable_sort(listening.begin(), listening.end(), [&](const Component* a, const Component* b) {
    if (&a->object() != &b->object()) return InSceneOrder(a->object(), b->object());
    return place_on_object(*a) < place_on_object(*b);
  });
  for (Component* c : listening) {
    // Checked right before each call because an earlier listener's hook may have removed a
    // component or switched its object off.
    if (c->created_ && !c->removed_ && c->object().activeInHierarchy()) hook(*c);
  }
}

void Scene::SendPause(bool paused) {
  ++stir_;
  SendToCreated(Component::kPauseHook, [paused](Component& c) { c.OnPause(paused); });
}

void Scene::SendQuit() {
  ++stir_;
  SendToCreated(Component::kQuitHook, [](Component& c) { c.OnQuit(); });
}

// Only lists the components, each object's own before those of its children; FlushDestroyed does
// the unregistering.
void Scene::UnregisterTree(SceneObject& object, std::vector<Component*>& gone) {
  for (const auto& c : object.components()) gone.push_back(c.get());
  for (const auto& child : object.children()) UnregisterTree(*child, gone);
}

void Scene::FlushDestroyed() {
  // Destruction hooks may destroy more; keep going until nothing is pending.
  while (!pending_destroy_.empty() || !pending_removal_.empty()) {
    // Both queues are moved out, so what hooks destroy during this round lands in fresh queues and
    // is handled by the next turn of the loop.
    std::vector<PendingObject> objects = std::move(pending_destroy_);
    pending_destroy_.clear();
    std::vector<PendingComponent> removals = std::move(pending_removal_);
    pending_removal_.clear();

    std::vector<Component*> gone;
    for (const PendingComponent& p : removals) {
      if (p.life.expired()) continue;
      gone.push_back(p.component);
    }
    std::vector<SceneObject*> dying;
    for (const PendingObject& p : objects) {
      if (p.life.expired()) continue;
      // A child of an object destroyed in the same frame goes with its parent.
      bool under_dying = false;
      for (SceneObject* d : dying) {
        for (SceneObject* o = p.object->parent(); o != nullptr; o = o->parent()) {
          if (o == d) under_dying = true;
        }
      }
      if (!under_dying) dying.push_back(p.object);
    }
    for (SceneObject* d : dying) UnregisterTree(*d, gone);

    if (!gone.empty()) ++switch_offs_;
    // Flags are set and lists refreshed before any destruction hook, which takes these components
    // out of the walks and ends their sleeps. Watchers that are leaving too are therefore no
    // longer asleep when WakeWatchers runs.
    for (Component* c : gone) {
      c->gone_ = true;
      RefreshDue(*c);
    }
    for (Component* c : gone) WakeWatchers(*c);
    for (Component* c : gone) {
      // Routines and delayed calls end before the hook, so none of them outlives its component.
      scheduler_.StopAll(c);
      scheduler_.CancelCalls(c);
      if (c->created_) c->OnDestroyed();
    }
    // From here to the end of the round, the lists, systems and registries let go of their raw
    // pointers. This must come before the components are freed below.
    first_frames_.DropStale();
    frame_ticks_.DropStale();
    late_ticks_.DropStale();
    for (Component* c : gone) {
      for (FrameSystem* s : systems_) s->ComponentGone(*c);
    }
    for (Component* c : gone) {
      for (auto& [type, registry] : registries_) registry->Drop(*c);
      components_.Remove(c->sequence_);
      pause_and_quit_.Remove(c->sequence_);
    }
    if (!pending_creation_.empty()) {
      const std::unordered_set<const Component*> gone_set(gone.begin(), gone.end());
      // During an open load, EndLoading would otherwise reach freed components through this queue.
      std::erase_if(pending_creation_, [&](Component* c) { return gone_set.count(c) != 0; });
    }

    for (const PendingComponent& p : removals) {
      if (p.life.expired()) continue;
      std::erase_if(p.owner->components_, [&](const auto& c) { return c.get() == p.component; });
    }
    for (SceneObject* d : dying) DestroyNow(*d);
  }
}

// The object is first detached from the list that owns it and then freed, so its destructor runs
// when it is no longer in that list.
void Scene::DestroyNow(SceneObject& object) {
  if (object.parent() != nullptr) {
    object.parent()->ReleaseChild(object).reset();
  } else {
    ReleaseRoot(object).reset();
  }
}

}  // namespace engine
