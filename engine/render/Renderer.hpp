// Draws the scene's frame (step 7): the main camera's background, every visible sprite in draw
// order, then the interface's draw passes. One SDL software renderer draws into a 32-bit XRGB
// frame for both targets, so a headless run's screenshot is exactly what a player sees:
//   - off screen (headless runs, tests): no display or window needed;
//   - a resizable window: the same frame is shown in it every draw.
//
// Creating one for a scene is one line:
//   Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(1280, 720));
//   auto window = Renderer::CreateWindow(1280, 720, "Ферма", &error);  // none when no display
//   if (window) scene.AddService(std::move(window));
// Each draw sets the main camera's screen size to the frame's size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawOrder.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/ScreenRect.hpp"
#include "engine/render/SpriteGrid.hpp"
#include "engine/render/Status.hpp"
#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/Vector.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Camera;
class FontCache;
class ScaledTextureCache;
class Scene;
class SceneObject;
class SpriteRenderer;
class TextureCache;

class Renderer : public FrameSystem {
 public:
  using DrawPass = std::function<void(Scene&, Painter&)>;
  using DrawPassId = std::uint64_t;

  // An off-screen frame of `width` × `height` pixels.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  // A resizable window; none when no window can be opened (`error` tells why).
  static std::unique_ptr<Renderer> CreateWindow(int width, int height, const std::string& title,
                                                std::string* error = nullptr);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void DrawStep(Scene& scene) override {
    if (drawing_) DrawFrame(scene);
  }
  // The sprite renderers of the scene it serves, filed by place (see SpriteGrid.hpp).
  void Attached(Scene& scene) override;
  void ComponentAdded(Component& component) override;
  void ComponentChanged(Component& component) override;
  void ComponentGone(Component& component) override;
  void ObjectChanged(SceneObject& object) override;
  // Draws one frame of `scene` (and shows it in the window, if any).
  void DrawFrame(Scene& scene);

  // While a screen of the interface covers the scene (the loading screen), frames may leave out
  // the scene's sprites, and frame steps may leave out drawing altogether.
  void SetSpritesShown(bool shown) { sprites_shown_ = shown; }
  void SetDrawing(bool on) { drawing_ = on; }

  // Interface drawing after the sprites, in the order added.
  DrawPassId AddDrawPass(DrawPass pass);
  void RemoveDrawPass(DrawPassId id);

  // The last drawn frame as a PNG file.
  Status SaveScreenshot(const std::string& path) const;
  // A pixel of the last drawn frame as 0xRRGGBB; 0 outside the frame.
  std::uint32_t PixelAt(int x, int y) const;

  bool isWindow() const { return window_ != nullptr; }
  // The frame's size in pixels (a window's follows its size when resized).
  Vec2 screenSize() const;
  // Sprites drawn in the last frame.
  std::size_t spritesDrawn() const { return sprites_drawn_; }
  FontCache& fonts() { return *fonts_; }
  // The copies of textures at their drawn sizes, as of the last frame.
  const ScaledTextureCache& scaledTextures() const { return painter_->scaledTextures(); }

 private:
  Renderer();
  Status MakeFrame(int width, int height);
  void SyncWindowSize();
  void DrawSprites(Scene& scene, const Camera& camera);
  void Consider(const SpriteRenderer& renderer, std::size_t order, const Camera& camera,
                float units_per_pixel, Vec2 screen);
  void Present();

  struct WindowDeleter {
    void operator()(SDL_Window* w) const;
  };
  struct DeviceDeleter {
    void operator()(SDL_Renderer* r) const;
  };
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const;
  };
  struct Pass {
    DrawPassId id;
    DrawPass draw;
  };
  struct Visible {
    DrawKey key;
    const SpriteRenderer* renderer;
    ScreenRect dest;
    bool flip_x;
    bool flip_y;
  };

  bool video_started_ = false;
  // Destroyed bottom up: the caches before the device they belong to, the device before the
  // frame it draws into, the window last.
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, DeviceDeleter> window_device_;
  std::unique_ptr<SDL_Texture, TextureDeleter> window_texture_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame_;
  std::unique_ptr<SDL_Renderer, DeviceDeleter> device_;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<Painter> painter_;
  bool sprites_shown_ = true;
  bool drawing_ = true;
  std::vector<Pass> passes_;
  DrawPassId last_pass_id_ = 0;
  std::vector<Visible> visible_;
  // The scene this renderer is a service of, and its sprites by place; a frame of any other
  // scene looks at every sprite.
  const Scene* attached_ = nullptr;
  std::unique_ptr<SpriteGrid> grid_;
  std::vector<SpriteGrid::Found> found_;
  std::size_t sprites_drawn_ = 0;
};

}  // namespace engine
