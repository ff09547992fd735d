/*
 * Moves a machine one step per frame, toward the manager's first target or back home. The manager
 * owns the crop and target lists; a machine keeps only its home and last distance.
 */
#include "game/actions/Technique.hpp"

#include <cmath>

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/actions/TechniqueManager.hpp"
#include "game/farm/Buildable.hpp"

namespace farm {

namespace {
// A machine without a record drives at the record's default speed.
constexpr float kDefaultSpeed = 2;
}  // namespace

void Technique::OnFirstFrame() {
  const engine::Vec3 at = transform().position();
  defaultPosition = {at.x, at.y};
}

void Technique::DriveToward(engine::Vec2 goal, float speed) {
  const engine::Vec3 at = transform().position();
  const float dx = goal.x - at.x;
  const float dy = goal.y - at.y;
  const float left = std::sqrt(dx * dx + dy * dy);
  const float step = speed * scene().delta();
  // Within one step the machine lands exactly on the goal, so it does not overshoot: at speed 2
  // and a 0.1 s frame, a distance of 0.15 is below the step of 0.2. The exact landing also lets
  // the parked check in OnFrame succeed.
  if (left <= step || left == 0.0f) {
    transform().SetPosition({goal.x, goal.y, 0});
    return;
  }
  transform().SetPosition({at.x + dx / left * step, at.y + dy / left * step, 0});
}

void Technique::OnFrame() {
  const float speed = infoTechnique ? infoTechnique->speedMove : kDefaultSpeed;
  TechniqueManager* manager = TechniqueManager::instance;
  Buildable* crop = manager != nullptr ? manager->FirstReadyPlant() : nullptr;
  if (crop == nullptr) {
    const engine::Vec3 before = transform().position();
    DriveToward(defaultPosition, speed);
    if (transform().position() == before) TickIdle();  // parked until a crop is ready
    return;
  }
  // A non-null crop implies that targets has a first entry.
  const engine::Vec3 target = manager->targets.front();
  DriveToward({target.x, target.y}, speed);
  const engine::Vec3 at = transform().position();
  const float dx = target.x - at.x;
  const float dy = target.y - at.y;
  const float dz = target.z - at.z;
  dis = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (dis < maxDis) manager->HarvestFirst(*crop);
}

}  // namespace farm
