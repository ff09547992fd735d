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
  if (Scene* scene = owner_->scene()) scene->ObjectChanged(*owner_);
}

void Transform::SetLocalPosition(Vec3 local) {
  local_position_ = local;
  ReportMoved();
}

void Transform::SetLocalScale(Vec3 scale) {
  local_scale_ = scale;
  ReportMoved();
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (p == nullptr) {
    local_position_ = world;
    ReportMoved();
    return;
  }
  const Vec3 origin = p->position();
  const Vec3 scale = p->lossyScale();
  auto inverse = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  const Vec3 d = world - origin;
  local_position_ = {inverse(d.x, scale.x), inverse(d.y, scale.y), inverse(d.z, scale.z)};
  ReportMoved();
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p == nullptr ? local_scale_ : local_scale_.Scaled(p->lossyScale());
}

}  // namespace engine
