// The camera controller of the plot: pans the view camera when the player drags the pointer
// over the farm (not over the interface), keeps it inside a rectangle and glides it to its
// target every frame.
#pragma once

#include "engine/render/Camera.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {
class Pointer;
}

namespace farm {

class PlayerControllerPC : public engine::ComponentOf<PlayerControllerPC> {
 public:
  static constexpr const char* kTypeName = "PlayerControllerPC";

  // The single instance.
  static engine::Ref<PlayerControllerPC> pc;

  // How far (sum of both axes, plot units) the finger must lead the camera to count as a pan.
  float MaxTriggeredMove = 0.5f;
  // The rectangle the camera's target stays in.
  float minPosX = -10;
  float maxPosX = 10;
  float minPosY = -10;
  float maxPosY = 10;
  // Glide rate per second.
  float speed = 5;

  // The view camera (the camera on this scene object), taken at the first frame.
  engine::Camera* cam() const { return cam_.get(); }
  // A pan has started during the current press.
  bool Moving() const { return moving_; }
  // Panning is allowed (switched off while the player drags an object being placed).
  bool CanControl() const { return can_control_; }
  void ChangeCanControl(bool value) { can_control_ = value; }

  // Drag step: moves the target so that the plot point grabbed at the press follows the finger.
  void Move();
  // Whether the finger has led the camera by more than the threshold since the press.
  bool CheckMovement() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("MaxTriggeredMove", MaxTriggeredMove);
    v("minPosX", minPosX);
    v("maxPosX", maxPosX);
    v("minPosY", minPosY);
    v("maxPosY", maxPosY);
    v("speed", speed);
    v("cam", cam_);
  }

 private:
  const engine::Pointer* pointer() const;
  engine::Vec2 PointerWorldPoint() const;

  engine::Ref<engine::Camera> cam_;
  engine::Vec2 startPos{};
  engine::Vec2 curPos{};
  float targetPosX = 0;
  float targetPosY = 0;
  float posX = 0;
  float posY = 0;
  bool moving_ = false;
  bool can_control_ = true;
  bool DoMove = false;
};

}  // namespace farm
