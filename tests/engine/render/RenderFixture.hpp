// A scene drawn off screen for the drawing tests: 200 × 100 pixels, a camera at the origin
// showing 10 plot units from top to bottom (10 pixels per unit, plot (0, 0) at pixel (100, 50)).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"

namespace engine::testing {

constexpr std::uint32_t kBackground = 0x204060;

inline std::string DataPath(const std::string& file) {
  return std::string(FARM_SOURCE_DIR) + "/tests/engine/render/data/" + file;
}

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() : renderer(scene.AddService(Renderer::CreateOffscreen(200, 100))) {
    SceneObject& eye = scene.CreateObject("Main Camera");
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = {0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1};
  }

  // A sprite of one colour, `w` × `h` plot units (10 pixels per unit), pivot at its centre.
  std::shared_ptr<Sprite> Solid(std::uint32_t rgb, float w = 2, float h = 2) {
    auto texture = Texture::Solid("solid", static_cast<int>(w * 10), static_cast<int>(h * 10),
                                  0xFF000000u | rgb);
    auto sprite = Sprite::WholeTexture(texture, 10);
    sprites_.push_back(sprite);
    return sprite;
  }

  SpriteRenderer& Place(const std::string& name, const std::shared_ptr<Sprite>& sprite,
                        Vec3 position, std::int32_t order = 0) {
    SceneObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite.get());
    renderer.SetSortingOrder(order);
    return renderer;
  }

  // Pixel under a plot point.
  std::uint32_t At(float x, float y) {
    const Vec3 p = camera->WorldToScreen({x, y, 0});
    return renderer.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  void Draw() { scene.RunFrame(1.0f / 60); }

  Scene scene;
  Renderer& renderer;
  Camera* camera = nullptr;

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine::testing
