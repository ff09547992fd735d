// Overlap reports and point queries over the scene's colliders: a Box2D dynamic tree for the
// broad phase, WorldShape for the narrow phase. Pairs are collected first and the hooks called
// afterwards, so nothing a hook does can disturb a query in progress.
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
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
    std::weak_ptr<Lifetime> life;
    std::int32_t id = b2_nullNode;
    WorldShape shape;
    bool trigger = false;
    bool body = false;
    std::int64_t seen = 0;  // the step that last found the collider live
    std::size_t order = 0;  // its place in scene order at that step
  };
  struct Pair {
    Collider* a = nullptr;  // a comes first in scene order
    Collider* b = nullptr;
    std::weak_ptr<Lifetime> life_a;
    std::weak_ptr<Lifetime> life_b;
    std::size_t order_a = 0;
    std::size_t order_b = 0;
    bool Alive() const { return !life_a.expired() && !life_b.expired(); }
  };
  using Key = std::pair<const Collider*, const Collider*>;
  static Key KeyOf(const Collider* a, const Collider* b) { return a < b ? Key{a, b} : Key{b, a}; }

  b2DynamicTree tree;
  std::unordered_map<const Collider*, Proxy> proxies;  // node-based: tree user data stays valid
  std::vector<Pair> pairs;                             // the pairs reported at the last step
  std::int64_t step = 0;

  // Broad-phase callback state (b2DynamicTree::Query calls QueryCallback).
  Proxy* querying = nullptr;
  std::vector<std::pair<Proxy*, Proxy*>> candidates;

  bool QueryCallback(std::int32_t id) {
    auto* other = static_cast<Proxy*>(tree.GetUserData(id));
    Proxy* self = querying;
    if (other == self || &other->collider->object() == &self->collider->object()) return true;
    if (!(self->trigger || other->trigger) || !(self->body || other->body)) return true;
    // Both ends query the tree when both could start a pair: keep the pair once.
    const bool other_queries = other->trigger || other->body;
    if (other_queries && other->order < self->order) return true;
    if (self->shape.Overlaps(other->shape)) {
      candidates.emplace_back(self->order < other->order ? self : other,
                              self->order < other->order ? other : self);
    }
    return true;
  }

  void Drop(std::unordered_map<const Collider*, Proxy>::iterator it) {
    if (it->second.id != b2_nullNode) tree.DestroyProxy(it->second.id);
    proxies.erase(it);
  }

  // Updates the tree from the scene; returns the live proxies in scene order.
  std::vector<Proxy*> Sync(const Scene& scene) {
    ++step;
    std::vector<Proxy*> live;
    for (SceneObject* object : scene.AllObjects()) {
      if (object->GetComponent<Collider>() == nullptr || !object->activeInHierarchy()) continue;
      const bool body = object->GetComponent<Body2D>() != nullptr;
      for (Collider* collider : object->GetComponents<Collider>()) {
        if (!collider->enabled()) continue;
        WorldShape shape = WorldShape::Of(*collider);
        if (!shape.valid()) continue;
        auto it = proxies.find(collider);
        // A collider at the address of one that has gone is a new collider.
        if (it != proxies.end() && it->second.life.expired()) {
          Drop(it);
          it = proxies.end();
        }
        if (it == proxies.end()) {
          it = proxies.emplace(collider, Proxy{}).first;
          it->second.collider = collider;
          it->second.life = collider->lifetime();
        }
        Proxy& proxy = it->second;
        proxy.shape = shape;
        proxy.trigger = collider->isTrigger();
        proxy.body = body;
        proxy.seen = step;
        proxy.order = live.size();
        if (proxy.id == b2_nullNode) {
          proxy.id = tree.CreateProxy(shape.bounds(), &proxy);
        } else {
          tree.MoveProxy(proxy.id, shape.bounds(), b2Vec2(0, 0));
        }
        live.push_back(&proxy);
      }
    }
    for (auto it = proxies.begin(); it != proxies.end();) {
      auto next = std::next(it);
      if (it->second.seen != step) Drop(it);
      it = next;
    }
    return live;
  }
};

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(Scene& scene) {
  State& s = *state_;
  const std::vector<State::Proxy*> live = s.Sync(scene);

  s.candidates.clear();
  for (State::Proxy* proxy : live) {
    if (!proxy->trigger && !proxy->body) continue;
    s.querying = proxy;
    s.tree.Query(&s, proxy->shape.bounds());
  }
  s.querying = nullptr;
  std::sort(s.candidates.begin(), s.candidates.end(), [](const auto& x, const auto& y) {
    return std::make_pair(x.first->order, x.second->order) <
           std::make_pair(y.first->order, y.second->order);
  });

  std::vector<State::Pair> current;
  std::vector<State::Key> current_keys;
  current.reserve(s.candidates.size());
  current_keys.reserve(s.candidates.size());
  for (const auto& [a, b] : s.candidates) {
    current.push_back({a->collider, b->collider, a->life, b->life, a->order, b->order});
    current_keys.push_back(State::KeyOf(a->collider, b->collider));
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

std::vector<Collider*> PhysicsWorld::OverlapPoint(const Scene& scene, Vec2 point) const {
  // Read from the scene as it stands now, not as of the last step: code that has just placed
  // an object (the rebuild of a saved game) finds it at once.
  struct Hit {
    Collider* collider;
    DrawKey key;
  };
  std::vector<Hit> hits;
  std::size_t index = 0;
  for (SceneObject* object : scene.AllObjects()) {
    ++index;
    if (object->GetComponent<Collider>() == nullptr || !object->activeInHierarchy()) continue;
    for (Collider* collider : object->GetComponents<Collider>()) {
      if (!collider->enabled() || !WorldShape::Of(*collider).Contains(point)) continue;
      const SpriteRenderer* renderer = object->GetComponentInChildren<SpriteRenderer>();
      const Vec3 position = object->transform().position();
      hits.push_back(
          {collider,
           {renderer != nullptr ? renderer->sortingOrder() : 0, position.z, position.y, index}});
    }
  }
  // Topmost first: what is drawn last lies on top.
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
