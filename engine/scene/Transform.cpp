/*
 * Derives world position and scale from local values by climbing the parent chain at every query,
 * so a change to a parent shows in its descendants without any update pass. World positions are
 * turned into local ones before they are stored. Both stored values change through setters that
 * report to the scene, if the owner has one, when the value differs. Parent and child links belong
 * to the scene objects and are read through the owner.
 */
#include "engine/scene/Transform.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p != nullptr ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const {
  return owner_->children().size();
}

Transform& Transform::GetChild(std::size_t index) const {
  return owner_->children().at(index)->transform();
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  if (p == nullptr) return local_position_;
  return p->position() + local_position_.Scaled(p->lossyScale());
}

void Transform::ReportMoved() {
  if (Scene* scene = owner_->scene()) scene->ObjectMoved(*owner_);
}

// Setting what is already there changes nothing, so nothing is reported (a follower that
// stays put every frame leaves the frame's drawing alone).
void Transform::SetLocalPosition(Vec3 local) {
  if (local == local_position_) return;
  local_position_ = local;
  ReportMoved();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (scale == local_scale_) return;
  local_scale_ = scale;
  ReportMoved();
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (p == nullptr) {
    SetLocalPosition(world);
    return;
  }
  const Vec3 origin = p->position();
  const Vec3 scale = p->lossyScale();
  // A parent scale of 0 on an axis cannot be undone, so that local component becomes 0 instead of
  // a division by zero. With the parent at x = 10 and scale 2, world x = 16 gives (16 - 10) / 2 =
  // 3.
  auto inverse = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  const Vec3 d = world - origin;
  SetLocalPosition({inverse(d.x, scale.x), inverse(d.y, scale.y), inverse(d.z, scale.z)});
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p == nullptr ? local_scale_ : local_scale_.Scaled(p->lossyScale());
}

}  // namespace engine
