// The camera controller of the plot: pans the view camera when the player drags the pointer
// over the farm (not over the interface), keeps it inside a rectangle and glides it to its
// target every frame. Two fingers (or the mouse wheel) zoom it about the fingers' centre,
// between the whole plot and about three tiles across the screen's shorter side; a second
// finger never pans. The zoom is kept in the preferences under "CameraZoom".
#pragma once

#include <vector>

#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/placement/CameraView.hpp"

namespace engine {
class Pointer;
}

namespace farm {

class PlayerControllerPC : public engine::ComponentOf<PlayerControllerPC> {
 public:
  static constexpr const char* kTypeName = "PlayerControllerPC";

  // The single instance.
  static engine::Ref<PlayerControllerPC> pc;

  // The preferences key of the zoom.
  static constexpr const char* kZoomKey = "CameraZoom";

  // How far (sum of both axes, plot units) the finger must lead the camera to count as a pan.
  float MaxTriggeredMove = 0.5f;
  // The rectangle the camera's target stays in. With a plot set they follow the plot and the
  // zoom (see PanBounds), so that at least half of the plot stays on screen.
  float minPosX = -10;
  float maxPosX = 10;
  float minPosY = -10;
  float maxPosY = 10;
  // Glide rate per second.
  float speed = 5;

  // The plot's outline (its collider, scaled with its object as the plot grows); none keeps
  // the camera's own size and the rectangle above.
  engine::Ref<engine::Collider> plot;
  // The canvas whose scale measures the bands below, and the bands themselves in its reference
  // pixels: the HUD at the top, the bottom buttons, a margin at the sides.
  engine::Ref<engine::Canvas> interfaceCanvas;
  float keepClearTop = 0;
  float keepClearBottom = 0;
  float keepClearSide = 0;
  // The size of one tile of the plot (plot units), for the nearest zoom.
  engine::Vec2 tileSize{2, 1};
  // The wheel's factor per step.
  float wheelFactor = 1.15f;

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

  // 1 shows the whole plot; larger is nearer, up to maxZoom().
  float zoom() const { return zoom_; }
  float maxZoom() const;
  // Zooms to `value` (kept within its bounds) about a screen point, which keeps the plot point
  // under it; saves the zoom.
  void ZoomAbout(float value, engine::Vec2 screen);
  // Back to the whole plot, in the middle of the screen; saves the zoom.
  void ResetZoom();
  // The rectangle the camera's target may take now.
  PlotBox panBounds() const;
  // The plot's outline on the plot now (empty without a plot).
  PlotBox plotBox() const;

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
    v("plot", plot);
    v("interfaceCanvas", interfaceCanvas);
    v("keepClearTop", keepClearTop);
    v("keepClearBottom", keepClearBottom);
    v("keepClearSide", keepClearSide);
    v("tileSize", tileSize);
    v("wheelFactor", wheelFactor);
  }

 private:
  const engine::Pointer* pointer() const;
  engine::Vec2 PointerWorldPoint() const;
  FitView WholePlotView() const;
  // Sets the camera's size for the zoom and the pan rectangle for that size.
  void ApplyZoom();
  // What ApplyZoom works from (the plot's outline and place, the screen, the interface's scale
  // and bands) and what it set: while all of it stays, applying the zoom again changes nothing.
  struct ZoomInputs {
    float zoom = 0;
    engine::Vec2 screen{};
    float canvasScale = 0;
    float keepClearTop = 0;
    float keepClearBottom = 0;
    float keepClearSide = 0;
    engine::Vec2 tileSize{};
    engine::Vec3 plotAt{};
    engine::Vec3 plotScale{};
    engine::Vec2 plotOffset{};
    engine::Vec2 plotSize{};
    float orthographicSize = 0;
    float minPosX = 0;
    float maxPosX = 0;
    float minPosY = 0;
    float maxPosY = 0;
    friend bool operator==(const ZoomInputs&, const ZoomInputs&) = default;
  };
  ZoomInputs CurrentZoomInputs() const;
  bool ZoomInputsChanged() const;
  void ClampTarget();
  // Two fingers: starts, follows or ends a pinch; true while one runs.
  bool Pinch(const engine::Pointer& input);
  void SaveZoom() const;
  void LoadZoom();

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
  float zoom_ = 1;
  // What the zoom was last applied from (none before the first time).
  bool zoom_applied_ = false;
  ZoomInputs applied_{};
  std::vector<engine::Vec2> applied_points_;
  // A pinch runs: the fingers' distance and the zoom when it began.
  bool pinching_ = false;
  float pinch_distance_ = 0;
  float pinch_zoom_ = 1;
};

}  // namespace farm
