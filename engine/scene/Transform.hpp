// Position, local scale and place in the hierarchy of one scene object.
#pragma once

#include <cstddef>

#include "engine/scene/Vector.hpp"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }
  Transform* parent() const;
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;

  // Position in the plot (world); parents translate and scale their children.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 local);
  Vec3 localScale() const { return local_scale_; }
  void SetLocalScale(Vec3 scale);
  Vec3 lossyScale() const;

 private:
  friend class SceneObject;
  // Tells the scene (if any) that the object moved, for the systems that track it.
  void ReportMoved();
  SceneObject* owner_;
  Vec3 local_position_{};
  Vec3 local_scale_{1, 1, 1};
};

}  // namespace engine
