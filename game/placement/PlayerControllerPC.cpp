#include "game/placement/PlayerControllerPC.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/Pointer.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/EventsManager.hpp"
#include "game/placement/Raycaster.hpp"

namespace farm {

engine::Ref<PlayerControllerPC> PlayerControllerPC::pc;

namespace {

// The zoom is kept in thousandths, so the preferences file holds no locale-dependent number.
constexpr float kZoomUnit = 1000;
// Closer together than this (pixels), two fingers measure no distance worth zooming by.
constexpr float kLeastPinch = 8;
// Closer to its target than this (pixels), the gliding camera stops on it: otherwise it creeps
// on by ever smaller fractions for many seconds (a float near zero has room for them), and
// every such frame moves the camera without changing the picture.
constexpr float kRestPixels = 0.01f;

float Distance(engine::Vec2 a, engine::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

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
  if (!plot || !cam_) return;
  LoadZoom();
  ApplyZoom();
  // The game starts over the middle of the plot, the whole of it in view at the first zoom.
  const FitView fit = WholePlotView();
  const engine::Vec2 middle = zoom_ <= 1 ? fit.centre : plotBox().centre();
  targetPosX = middle.x;
  targetPosY = middle.y;
  ClampTarget();
  transform().SetPosition({targetPosX, targetPosY, here.z});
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
  // The screen may have turned or the plot grown since the last frame.
  const bool zoom_inputs_changed = ZoomInputsChanged();
  if (zoom_inputs_changed) ApplyZoom();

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
  const bool pinching = Pinch(*input);
  if (!armed_now && !pinching && input->Held() && DoMove) Move();
  if (input->Wheel() != 0 && can_control_ && plot) {
    ZoomAbout(zoom_ * std::pow(wheelFactor, input->Wheel()), input->ScreenPosition());
  }
  if (input->WentUp()) {
    moving_ = false;
    DoMove = false;
  }

  const float t = engine::Clamp01(speed * scene().delta());
  const engine::Vec3 before = transform().position();
  engine::Vec3 position = before;
  position.x = engine::Lerp(position.x, targetPosX, t);
  position.y = engine::Lerp(position.y, targetPosY, t);
  const float rest = kRestPixels * cam_->UnitsPerPixel();
  if (std::fabs(position.x - targetPosX) < rest && std::fabs(position.y - targetPosY) < rest) {
    position.x = targetPosX;
    position.y = targetPosY;
  }
  transform().SetPosition(position);
  // At rest with no finger down: nothing moves the camera until the pointer or the screen does.
  const bool untouched = !input->WentDown() && !input->Held() && !input->WentUp() &&
                         !input->SecondHeld() && input->Wheel() == 0;
  if (untouched && !zoom_inputs_changed && transform().position() == before) TickIdle();
}

bool PlayerControllerPC::Pinch(const engine::Pointer& input) {
  if (!input.SecondHeld() || !plot || !can_control_) {
    if (pinching_) SaveZoom();
    pinching_ = false;
    return false;
  }
  const engine::Vec2 a = input.ScreenPosition();
  const engine::Vec2 b = input.SecondPosition();
  const float distance = Distance(a, b);
  const engine::Vec2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (!pinching_) {
    pinching_ = true;
    pinch_distance_ = std::max(distance, kLeastPinch);
    pinch_zoom_ = zoom_;
    // The first finger pans no more for the rest of this press, and what it pressed is let
    // go as at the start of a pan (the ring closes, a hold stops).
    DoMove = false;
    if (!moving_) {
      moving_ = true;
      EventsManager::OnCameraMove();
    }
    return true;
  }
  const float value = pinch_zoom_ * std::max(distance, kLeastPinch) / pinch_distance_;
  const float before = zoom_;
  const engine::Vec3 was = transform().position();
  engine::Vec2 grabbed = cam_->ScreenToWorld(centre);
  zoom_ = std::clamp(value, 1.0f, maxZoom());
  ApplyZoom();
  // The plot point between the fingers stays between them.
  const engine::Vec2 now_under = cam_->ScreenToWorld(centre);
  if (zoom_ != before || now_under.x != grabbed.x || now_under.y != grabbed.y) {
    targetPosX = was.x + grabbed.x - now_under.x;
    targetPosY = was.y + grabbed.y - now_under.y;
    ClampTarget();
    transform().SetPosition({targetPosX, targetPosY, was.z});
  }
  return true;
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

// ---- Zoom.

PlotBox PlayerControllerPC::plotBox() const {
  const engine::Collider* outline = plot.get();
  if (outline == nullptr) return {};
  const engine::Vec3 at = outline->transform().position();
  const engine::Vec3 scale = outline->transform().lossyScale();
  std::vector<engine::Vec2> corners = outline->points;
  if (corners.empty()) {
    const engine::Vec2 h{outline->size.x / 2, outline->size.y / 2};
    corners = {{-h.x, -h.y}, {h.x, h.y}};
  }
  PlotBox box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const engine::Vec2 p : corners) {
    const float x = at.x + (p.x + outline->offset.x) * scale.x;
    const float y = at.y + (p.y + outline->offset.y) * scale.y;
    box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
           std::max(box.maxY, y)};
  }
  return box;
}

FitView PlayerControllerPC::WholePlotView() const {
  ScreenBands bands;
  bands.size = cam_->screenSize();
  const engine::Canvas* canvas = interfaceCanvas.get();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  bands.top = keepClearTop * scale;
  bands.bottom = keepClearBottom * scale;
  bands.side = keepClearSide * scale;
  return FitWholePlot(plotBox(), bands);
}

float PlayerControllerPC::maxZoom() const {
  if (!plot || !cam_) return 1;
  const float nearest = NearestOrthographicSize(cam_->screenSize(), tileSize);
  return std::max(1.0f, WholePlotView().orthographicSize / nearest);
}

void PlayerControllerPC::ApplyZoom() {
  if (!plot || !cam_) return;
  zoom_ = std::clamp(zoom_, 1.0f, maxZoom());
  const float size = WholePlotView().orthographicSize / zoom_;
  cam_->orthographicSize = size;
  const PlotBox bounds = PanBounds(plotBox(), size, cam_->screenSize());
  minPosX = bounds.minX;
  maxPosX = bounds.maxX;
  minPosY = bounds.minY;
  maxPosY = bounds.maxY;
  ClampTarget();
  zoom_applied_ = true;
  applied_ = CurrentZoomInputs();
  applied_points_ = plot->points;
}

PlayerControllerPC::ZoomInputs PlayerControllerPC::CurrentZoomInputs() const {
  const engine::Collider& outline = *plot;
  const engine::Canvas* canvas = interfaceCanvas.get();
  return {zoom_,
          cam_->screenSize(),
          canvas != nullptr ? canvas->scaleFactor() : 1.0f,
          keepClearTop,
          keepClearBottom,
          keepClearSide,
          tileSize,
          outline.transform().position(),
          outline.transform().lossyScale(),
          outline.offset,
          outline.size,
          cam_->orthographicSize,
          minPosX,
          maxPosX,
          minPosY,
          maxPosY};
}

bool PlayerControllerPC::ZoomInputsChanged() const {
  if (!plot || !cam_) return false;
  return !zoom_applied_ || !(CurrentZoomInputs() == applied_) || plot->points != applied_points_;
}

void PlayerControllerPC::ClampTarget() {
  targetPosX = std::clamp(targetPosX, minPosX, maxPosX);
  targetPosY = std::clamp(targetPosY, minPosY, maxPosY);
}

PlotBox PlayerControllerPC::panBounds() const {
  return {minPosX, minPosY, maxPosX, maxPosY};
}

void PlayerControllerPC::ZoomAbout(float value, engine::Vec2 screen) {
  if (!plot || !cam_) return;
  const engine::Vec3 was = transform().position();
  const engine::Vec2 grabbed = cam_->ScreenToWorld(screen);
  zoom_ = std::clamp(value, 1.0f, maxZoom());
  ApplyZoom();
  const engine::Vec2 now_under = cam_->ScreenToWorld(screen);
  targetPosX = was.x + grabbed.x - now_under.x;
  targetPosY = was.y + grabbed.y - now_under.y;
  ClampTarget();
  transform().SetPosition({targetPosX, targetPosY, was.z});
  SaveZoom();
}

void PlayerControllerPC::ResetZoom() {
  if (!plot || !cam_) return;
  zoom_ = 1;
  ApplyZoom();
  const FitView fit = WholePlotView();
  targetPosX = fit.centre.x;
  targetPosY = fit.centre.y;
  ClampTarget();
  transform().SetPosition({targetPosX, targetPosY, transform().position().z});
  SaveZoom();
}

void PlayerControllerPC::SaveZoom() const {
  if (engine::Preferences* prefs = scene().Service<engine::Preferences>()) {
    prefs->SetInt(kZoomKey, static_cast<int>(std::lround(zoom_ * kZoomUnit)));
  }
}

void PlayerControllerPC::LoadZoom() {
  const engine::Preferences* prefs = scene().Service<engine::Preferences>();
  if (prefs == nullptr || !prefs->HasKey(kZoomKey)) return;
  const int kept = prefs->GetInt(kZoomKey, static_cast<int>(kZoomUnit));
  // A value out of range (an older screen, an edited file) is brought within bounds later.
  zoom_ = kept > 0 ? static_cast<float>(kept) / kZoomUnit : 1.0f;
}

}  // namespace farm
