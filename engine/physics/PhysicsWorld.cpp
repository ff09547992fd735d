// Overlap reports and point queries over the scene's colliders: a Box2D dynamic tree for the
// broad phase, WorldShape for the narrow phase. Pairs are collected first and the hooks called
// afterwards, so nothing a hook does can disturb a query in progress.
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/physics/Collider.hpp"
#include "engine/physics/ColliderGeometry.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace {

// Every live component of the object that has had its creation hook, switched on or not.
std::vector<Component*> Receivers(const SceneObject& object) {
  std::vector<Component*> out;
  for (Component* c : object.GetComponents<Component>()) {
    if (c->Created()) out.push_back(c);
  }
  return out;
}

bool StillAttached(const Collider& collider) {
  for (const Collider* c : collider.object().GetComponents<Collider>()) {
    if (c == &collider) return true;
  }
  return false;
}

}  // namespace

struct PhysicsWorld::State {
  struct Proxy {
    Collider* collider = nullptr;
    std::int32_t id = b2_nullNode;  // in the tree while live
    WorldShape shape;
    bool trigger = false;
    bool body = false;
    bool Queries() const { return id != b2_nullNode && (trigger || body); }
  };
  struct Pair {
    Collider* a = nullptr;  // a comes first in scene order
    Collider* b = nullptr;
    std::weak_ptr<Lifetime> life_a;
    std::weak_ptr<Lifetime> life_b;
    bool Alive() const { return !life_a.expired() && !life_b.expired(); }
  };
  // Where a collider stands in scene order: its object's place, then its place on the object.
  struct Rank {
    const SceneObject* object;
    std::size_t index;
  };
  static bool Before(const Rank& x, const Rank& y) {
    if (x.object != y.object) return Scene::InSceneOrder(*x.object, *y.object);
    return x.index < y.index;
  }
  using Key = std::pair<const Collider*, const Collider*>;
  static Key KeyOf(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }

  b2DynamicTree tree;
  std::unordered_map<const Component*, Proxy> proxies;  // node-based: tree user data stays valid
  std::unordered_set<Proxy*> queriers;                  // live triggers and colliders with bodies
  // Objects to look at again (they and everything below them), with their lifetimes: one may
  // be gone by the time the world looks.
  std::unordered_map<const SceneObject*, std::weak_ptr<Lifetime>> changed;
  std::vector<Pair> pairs;  // the pairs reported at the last step
  // No proxy has changed since the last step: with no pair then, there is none now either.
  bool settled = false;

  // Broad-phase callback state (b2DynamicTree::Query calls QueryCallback).
  Proxy* querying = nullptr;
  std::vector<std::pair<Proxy*, Proxy*>> candidates;

  bool QueryCallback(std::int32_t id) {
    auto* other = static_cast<Proxy*>(tree.GetUserData(id));
    Proxy* self = querying;
    if (other == self || &other->collider->object() == &self->collider->object()) return true;
    if (!(self->trigger || other->trigger) || !(self->body || other->body)) return true;
    // Both ends query the tree when both could start a pair: keep the pair once.
    if (other->Queries() && std::less<Proxy*>()(other, self)) return true;
    if (self->shape.Overlaps(other->shape)) candidates.emplace_back(self, other);
    return true;
  }

  static Rank RankOf(const Collider& collider) {
    const SceneObject& object = collider.object();
    const auto& components = object.components();
    std::size_t index = 0;
    while (index < components.size() && components[index].get() != &collider) ++index;
    return {&object, index};
  }

  void Forget(Proxy& proxy) {
    settled = false;
    queriers.erase(&proxy);
    if (proxy.id != b2_nullNode) tree.DestroyProxy(proxy.id);
    proxy.id = b2_nullNode;
  }

  // Brings the proxies of the object's own colliders up to date.
  void RefreshObject(SceneObject& object) {
    bool has_collider = false;
    for (const auto& c : object.components()) has_collider |= proxies.count(c.get()) != 0;
    if (!has_collider) return;
    const bool active = object.activeInHierarchy();
    const bool body = object.GetComponent<Body2D>() != nullptr;
    for (const auto& c : object.components()) {
      auto it = proxies.find(c.get());
      if (it == proxies.end()) continue;
      Proxy& proxy = it->second;
      const Collider& collider = *proxy.collider;
      WorldShape shape;
      if (active && !collider.Removed() && collider.enabled()) shape = WorldShape::Of(collider);
      if (!shape.valid()) {
        Forget(proxy);
        continue;
      }
      proxy.shape = shape;
      proxy.trigger = collider.isTrigger();
      proxy.body = body;
      if (proxy.id == b2_nullNode) {
        proxy.id = tree.CreateProxy(shape.bounds(), &proxy);
      } else {
        tree.MoveProxy(proxy.id, shape.bounds(), b2Vec2(0, 0));
      }
      if (proxy.Queries()) {
        queriers.insert(&proxy);
      } else {
        queriers.erase(&proxy);
      }
    }
  }

  void RefreshBelow(SceneObject& object) {
    RefreshObject(object);
    for (const auto& child : object.children()) RefreshBelow(*child);
  }

  // Looks again at what changed since the last step or query.
  void Sync() {
    if (changed.empty()) return;
    settled = false;
    const auto work = std::move(changed);
    changed.clear();
    for (const auto& [object, life] : work) {
      if (!life.expired()) RefreshBelow(const_cast<SceneObject&>(*object));
    }
  }
};

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attached(Scene& scene) {
  for (Component* c : scene.components()) ComponentAdded(*c);
}

void PhysicsWorld::ComponentAdded(Component& component) {
  if (auto* collider = dynamic_cast<Collider*>(&component)) {
    state_->proxies[collider].collider = collider;
    ObjectChanged(component.object());
  }
}

void PhysicsWorld::ComponentChanged(Component& component) {
  const auto* collider = dynamic_cast<const Collider*>(&component);
  if ((collider != nullptr && state_->proxies.count(collider) != 0) ||
      dynamic_cast<const Body2D*>(&component) != nullptr) {
    ObjectChanged(component.object());
  }
}

void PhysicsWorld::ComponentGone(Component& component) {
  State& s = *state_;
  if (auto* collider = dynamic_cast<Collider*>(&component)) {
    auto it = s.proxies.find(collider);
    if (it != s.proxies.end()) {
      s.Forget(it->second);
      s.proxies.erase(it);
    }
  } else if (dynamic_cast<Body2D*>(&component) != nullptr) {
    ObjectChanged(component.object());
  }
}

void PhysicsWorld::ObjectChanged(SceneObject& object) {
  state_->changed[&object] = object.lifetime();
}

std::size_t PhysicsWorld::liveColliders() const {
  std::size_t live = 0;
  for (const auto& [collider, proxy] : state_->proxies) live += proxy.id != b2_nullNode ? 1 : 0;
  return live;
}

bool PhysicsWorld::Settled() const {
  const State& s = *state_;
  return s.settled && s.pairs.empty() && s.changed.empty();
}

void PhysicsWorld::PhysicsStep(Scene& /*scene*/) {
  State& s = *state_;
  s.Sync();
  // A still farm (nothing dragged, nothing moved) has no pair and nothing to look again at.
  if (s.settled && s.pairs.empty()) return;
  s.settled = true;

  s.candidates.clear();
  for (State::Proxy* proxy : s.queriers) {
    s.querying = proxy;
    s.tree.Query(&s, proxy->shape.bounds());
  }
  s.querying = nullptr;
  // Reports go in scene order of the pairs' colliders.
  struct Ranked {
    State::Rank a;
    State::Rank b;
    State::Proxy* first;
    State::Proxy* second;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(s.candidates.size());
  for (const auto& [x, y] : s.candidates) {
    const State::Rank rx = State::RankOf(*x->collider);
    const State::Rank ry = State::RankOf(*y->collider);
    if (State::Before(rx, ry)) {
      ranked.push_back({rx, ry, x, y});
    } else {
      ranked.push_back({ry, rx, y, x});
    }
  }
  std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
    if (State::Before(x.a, y.a)) return true;
    if (State::Before(y.a, x.a)) return false;
    return State::Before(x.b, y.b);
  });

  std::vector<State::Pair> current;
  std::vector<State::Key> current_keys;
  current.reserve(ranked.size());
  current_keys.reserve(ranked.size());
  for (const Ranked& r : ranked) {
    Collider* a = r.first->collider;
    Collider* b = r.second->collider;
    current.push_back({a, b, a->lifetime(), b->lifetime()});
    current_keys.push_back(State::KeyOf(a, b));
  }
  std::sort(current_keys.begin(), current_keys.end());
  std::vector<State::Pair> ended;
  for (State::Pair& pair : s.pairs) {
    if (std::binary_search(current_keys.begin(), current_keys.end(),
                           State::KeyOf(pair.a, pair.b))) {
      continue;
    }
    // A pair whose collider has already been freed cannot be reported; EndFrame reports the
    // usual ways of going (destroyed objects, removed colliders) while both still exist.
    if (pair.Alive()) ended.push_back(std::move(pair));
  }
  s.pairs = std::move(current);

  // Hooks may move, switch, copy or destroy objects: all of that is seen at the next step.
  // Everything named here lives at least until the end of the frame.
  for (const State::Pair& pair : s.pairs) {
    for (Component* c : Receivers(pair.a->object())) c->OnOverlapStay(*pair.b);
    for (Component* c : Receivers(pair.b->object())) c->OnOverlapStay(*pair.a);
  }
  for (const State::Pair& pair : ended) {
    for (Component* c : Receivers(pair.a->object())) c->OnOverlapEnd(*pair.b);
    for (Component* c : Receivers(pair.b->object())) c->OnOverlapEnd(*pair.a);
  }
}

void PhysicsWorld::EndFrame(Scene&) {
  // Objects destroyed and colliders removed during this frame leave the scene right after
  // this: their pairs end now, while both sides still exist to be told.
  State& s = *state_;
  std::vector<State::Pair> ended;
  std::erase_if(s.pairs, [&](const State::Pair& pair) {
    if (!pair.Alive()) return true;
    const bool going = pair.a->object().PendingDestroy() || pair.b->object().PendingDestroy() ||
                       !StillAttached(*pair.a) || !StillAttached(*pair.b);
    if (going) ended.push_back(pair);
    return going;
  });
  for (const State::Pair& pair : ended) {
    for (Component* c : Receivers(pair.a->object())) c->OnOverlapEnd(*pair.b);
    for (Component* c : Receivers(pair.b->object())) c->OnOverlapEnd(*pair.a);
  }
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(const Scene& /*scene*/, Vec2 point) const {
  // Read from the scene as it stands now, not as of the last step: code that has just placed
  // an object (the rebuild of a saved game) finds it at once.
  State& s = *state_;
  s.Sync();
  struct PointQuery {
    State* state;
    Vec2 point;
    std::vector<State::Proxy*> found;
    bool QueryCallback(std::int32_t id) {
      auto* proxy = static_cast<State::Proxy*>(state->tree.GetUserData(id));
      if (proxy->shape.Contains(point)) found.push_back(proxy);
      return true;
    }
  };
  PointQuery query{&s, point, {}};
  b2AABB at;
  at.lowerBound = b2Vec2(point.x, point.y);
  at.upperBound = at.lowerBound;
  s.tree.Query(&query, at);

  struct Hit {
    Collider* collider;
    State::Rank rank;
    DrawKey key;
  };
  std::vector<Hit> hits;
  hits.reserve(query.found.size());
  for (State::Proxy* proxy : query.found) {
    const SceneObject& object = proxy->collider->object();
    const SpriteRenderer* renderer = object.GetComponentInChildren<SpriteRenderer>();
    const Vec3 position = object.transform().position();
    hits.push_back({proxy->collider,
                    State::RankOf(*proxy->collider),
                    {renderer != nullptr ? renderer->sortingOrder() : 0, position.z, position.y}});
  }
  // Topmost first: what is drawn last lies on top; ties go to the later in scene order.
  std::sort(hits.begin(), hits.end(),
            [](const Hit& a, const Hit& b) { return State::Before(a.rank, b.rank); });
  for (std::size_t i = 0; i < hits.size(); ++i) hits[i].key.sceneIndex = i;
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return DrawsBefore(b.key, a.key); });
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (const Hit& hit : hits) out.push_back(hit.collider);
  return out;
}

Collider* PhysicsWorld::FirstAt(const Scene& scene, Vec2 point) const {
  std::vector<Collider*> hits = OverlapPoint(scene, point);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
