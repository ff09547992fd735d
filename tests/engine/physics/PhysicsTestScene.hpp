// A small scene with a physics world for the physics tests: diamond tiles, movers and a
// recorder of the overlap reports each object receives.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Scene.hpp"

namespace engine::testing {

// Logs "frame stay|end self<-other" for every overlap report its object receives.
class OverlapLog : public ComponentOf<OverlapLog> {
 public:
  static constexpr const char* kTypeName = "OverlapLog";
  std::vector<std::string>* log = nullptr;
  template <class V>
  void Fields(V&) {}
  void OnOverlapStay(Collider& other) override { Write("stay", other); }
  void OnOverlapEnd(Collider& other) override { Write("end", other); }

 private:
  void Write(const char* what, Collider& other) {
    log->push_back(std::to_string(scene().time().frame) + " " + what + " " + object().name() +
                   "<-" + other.object().name());
  }
};

// The plot's diamond tile: 2 wide and 1 high, centred on its object.
inline std::vector<Vec2> DiamondPoints(float scale = 1.0f) {
  return {{0, -0.5f * scale}, {1 * scale, 0}, {0, 0.5f * scale}, {-1 * scale, 0}};
}

class PhysicsTestScene {
 public:
  PhysicsTestScene() { world = &scene.AddService(std::make_unique<PhysicsWorld>()); }

  SceneObject& Tile(const std::string& name, Vec3 position, bool trigger = false) {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    Collider& c = o.AddComponent<Collider>();
    c.shape = Collider::Shape::Polygon;
    c.points = DiamondPoints();
    c.SetTrigger(trigger);
    o.AddComponent<OverlapLog>().log = &log;
    return o;
  }
  SceneObject& Box(const std::string& name, Vec3 position, Vec2 size, bool trigger, bool body) {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    Collider& c = o.AddComponent<Collider>();
    c.size = size;
    c.SetTrigger(trigger);
    if (body) o.AddComponent<Body2D>();
    o.AddComponent<OverlapLog>().log = &log;
    return o;
  }
  // Runs one frame and returns what was logged in it.
  std::vector<std::string> Frame() {
    log.clear();
    scene.RunFrame(1.0f / 60);
    return log;
  }

  Scene scene;
  PhysicsWorld* world = nullptr;
  std::vector<std::string> log;
};

}  // namespace engine::testing
