#include "game/placement/PlayerControllerPC.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/Pointer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/EventsManager.hpp"
#include "game/placement/Raycaster.hpp"

namespace farm {

engine::Ref<PlayerControllerPC> PlayerControllerPC::pc;

void PlayerControllerPC::OnCreate() {
  pc = engine::Ref<PlayerControllerPC>(this);
}

void PlayerControllerPC::OnDestroyed() {
  if (pc.get() == this) pc = nullptr;
}

void PlayerControllerPC::OnFirstFrame() {
  cam_ = engine::Ref<engine::Camera>(object().GetComponent<engine::Camera>());
  const engine::Vec3 here = transform().position();
  targetPosX = here.x;
  targetPosY = here.y;
  can_control_ = true;
}

const engine::Pointer* PlayerControllerPC::pointer() const {
  return scene().Service<engine::Pointer>();
}

engine::Vec2 PlayerControllerPC::PointerWorldPoint() const {
  return cam_->ScreenToWorld(pointer()->ScreenPosition());
}

void PlayerControllerPC::OnFrame() {
  const engine::Pointer* input = pointer();
  if (input == nullptr || !cam_) return;

  bool armed_now = false;
  if (input->WentDown()) {
    // Only the first hit counts: a press on an interface element never pans.
    engine::SceneObject* hit = Raycaster::GetObjectFromRay(scene(), input->ScreenPosition());
    if (hit == nullptr || !Raycaster::FirstHitIsWidget()) {
      armed_now = true;
      DoMove = true;
      startPos = PointerWorldPoint();
    }
  }
  if (!armed_now && input->Held() && DoMove) Move();
  if (input->WentUp()) {
    moving_ = false;
    DoMove = false;
  }

  const float t = engine::Clamp01(speed * scene().delta());
  engine::Vec3 position = transform().position();
  position.x = engine::Lerp(position.x, targetPosX, t);
  position.y = engine::Lerp(position.y, targetPosY, t);
  transform().SetPosition(position);
}

void PlayerControllerPC::Move() {
  if (!can_control_) return;
  const engine::Vec2 p = PointerWorldPoint();
  posX = p.x - startPos.x;
  posY = p.y - startPos.y;
  const engine::Vec3 camera = transform().position();
  targetPosX = std::clamp(camera.x - posX, minPosX, maxPosX);
  targetPosY = std::clamp(camera.y - posY, minPosY, maxPosY);
  curPos = p;
  if (CheckMovement() && !moving_) {
    moving_ = true;
    EventsManager::OnCameraMove();
  }
}

bool PlayerControllerPC::CheckMovement() const {
  // The sum of both differences, not the distance: a drag along x = -y never counts.
  return std::fabs((curPos.x - startPos.x) + (curPos.y - startPos.y)) > MaxTriggeredMove;
}

}  // namespace farm
