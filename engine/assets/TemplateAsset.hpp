// A template: a scene-object tree kept outside every scene. It is never placed and runs no
// hooks; Scene::Copy makes live objects from it.
#pragma once

#include <memory>

#include "engine/assets/Asset.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

class TemplateAsset final : public Asset {
 public:
  // The asset takes the name of the tree's root object.
  explicit TemplateAsset(std::unique_ptr<SceneObject> root)
      : Asset(AssetKind::Template), root_(std::move(root)) {
    SetName(root_->name());
  }

  SceneObject& root() const { return *root_; }

 private:
  std::unique_ptr<SceneObject> root_;
};

}  // namespace engine
