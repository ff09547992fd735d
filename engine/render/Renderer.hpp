// Draws the scene's frame (step 7): the main camera's background, every visible sprite in draw
// order, then the draw layers (the interface). The same draw calls go to one of two devices:
//   - off screen (headless runs, tests, benches): SDL's software renderer draws into a 32-bit
//     XRGB frame, so a headless run's screenshot is exactly what a player sees, byte for byte
//     from one run to the next;
//   - a resizable window (or a page's canvas): the graphics device (OpenGL, OpenGL ES 2, WebGL)
//     draws it; textures and text live on the device and nothing is copied from the CPU per
//     frame. Without a graphics device (or with SDL_HINT_RENDER_DRIVER "software") SDL's
//     software renderer draws straight into the window.
//
// A frame in which nothing drawn changed is not drawn again: the last one stays on the screen
// (or in the off-screen frame). What counts as changed: a sprite renderer coming, going, being
// switched or given another sprite, tint or order; any object moving, scaling, switching or
// changing parents; the main camera, its place, size or background; the frame's size; and
// anything a draw layer reports (the interface compares what it would draw with what it drew).
// A plain draw pass cannot tell, so a renderer with one draws every frame.
//
// Creating one for a scene is one line:
//   Renderer& renderer = scene.AddService(Renderer::CreateOffscreen(1280, 720));
//   auto window = Renderer::CreateWindow(1280, 720, "Ферма", &error);  // none when no display
//   if (window) scene.AddService(std::move(window));
// Each frame sets the main camera's screen size to the frame's size.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawLayer.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/ScreenRect.hpp"
#include "engine/render/SpriteGrid.hpp"
#include "engine/render/Status.hpp"
#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/Vector.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Camera;
class FontCache;
class PaintRecorder;
class ScaledTextureCache;
class Scene;
class SceneObject;
class Sprite;
class SpriteRenderer;
class TextureAtlas;
class TextureCache;

class Renderer : public FrameSystem {
 public:
  using DrawPass = std::function<void(Scene&, Painter&)>;
  using DrawPassId = std::uint64_t;

  // An off-screen frame of `width` × `height` pixels, drawn by the software renderer.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  // A resizable window; none when no window can be opened (`error` tells why).
  static std::unique_ptr<Renderer> CreateWindow(int width, int height, const std::string& title,
                                                std::string* error = nullptr);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the frame when something drawn changed since the last one.
  void DrawStep(Scene& scene) override;
  // The sprite renderers of the scene it serves, filed by place (see SpriteGrid.hpp).
  void Attached(Scene& scene) override;
  void ComponentAdded(Component& component) override;
  void ComponentChanged(Component& component) override;
  void LookChanged(Component& component) override;
  void ComponentGone(Component& component) override;
  void ObjectChanged(SceneObject& object) override;
  // Draws one frame of `scene` whether or not anything changed (and shows it in the window).
  void DrawFrame(Scene& scene);
  // The next frame step works the frame out again and draws it, changed or not (a window
  // uncovered, a device that lost its picture).
  void Invalidate() {
    invalid_ = true;
    sprites_changed_ = true;
  }
  // Makes the last frame show `scene` as it is now, for a screenshot: off screen it is drawn
  // again only if something changed; a window's frame is drawn and read back from the device.
  void Capture(Scene& scene);

  // While a screen of the interface covers the scene (the loading screen), frames may leave out
  // the scene's sprites, and frame steps may leave out drawing altogether.
  void SetSpritesShown(bool shown) { sprites_shown_ = shown; }
  void SetDrawing(bool on) { drawing_ = on; }
  // The last frame step found nothing changed, and nothing asked for a new frame since.
  bool Settled() const override { return last_step_unchanged_ && !invalid_ && !sprites_changed_; }

  // A plain interface pass after the sprites, in the order added. It cannot tell whether what
  // it draws changed, so while it is there every frame is drawn.
  DrawPassId AddDrawPass(DrawPass pass);
  // A layer after the sprites (and the passes and layers added before it).
  DrawPassId AddLayer(std::unique_ptr<DrawLayer> layer);
  void RemoveDrawPass(DrawPassId id);

  // A window's frames are read back from the device (every drawn frame from now on), for
  // PixelAt and SaveScreenshot; off screen the frame is always at hand.
  void SetReadBack(bool on) { read_back_ = on; }
  // The last drawn (off screen) or read back (window) frame as a PNG file.
  Status SaveScreenshot(const std::string& path) const;
  // A pixel of that frame as 0xRRGGBB; 0 outside it or when there is none.
  std::uint32_t PixelAt(int x, int y) const;

  bool isWindow() const { return window_ != nullptr; }
  // Drawn by a graphics device rather than by SDL's software renderer.
  bool accelerated() const { return !software_; }
  // The SDL render driver that draws ("software", "opengl", "opengles2").
  const std::string& deviceName() const { return device_name_; }
  // The frame's size in pixels (a window's follows its size when resized).
  Vec2 screenSize() const;
  // Sprites drawn in the last drawn frame.
  std::size_t spritesDrawn() const { return sprites_drawn_; }
  // Frame steps that drew, and those that found nothing changed.
  std::int64_t framesDrawn() const { return frames_drawn_; }
  std::int64_t framesSkipped() const { return frames_skipped_; }
  // For tests of what counts as a change: off screen, every frame step that finds nothing
  // changed draws the frame anyway and compares it with the one it kept. Skips whose frame
  // came out different are counted (none, as long as every change is seen).
  void SetCheckingSkips(bool on) { checking_skips_ = on; }
  bool checkingSkips() const { return checking_skips_; }
  std::int64_t staleSkips() const { return stale_skips_; }
  // Bytes of pixels copied from the CPU to the device since it was made: textures, text and
  // scaled copies as they are made, and a software window's every frame.
  std::uint64_t bytesUploaded() const;
  FontCache& fonts() { return *fonts_; }
  const Painter& painter() const { return *painter_; }
  // Every call the painter makes to the device from now on is also told to `recorder`.
  void SetPaintRecorder(PaintRecorder* recorder) { painter_->SetRecorder(recorder); }
  // The copies of textures at their drawn sizes, as of the last frame.
  const ScaledTextureCache& scaledTextures() const { return painter_->scaledTextures(); }

 private:
  Renderer();
  Status MakeFrame(int width, int height);
  Status MakeDevice(SDL_Renderer* device);
  // Works out what the frame draws; true when it differs from the last drawn frame.
  bool Prepare(Scene& scene);
  void Render(Scene& scene);
  void CollectSprites(Scene& scene, const Camera& camera);
  void Consider(const SpriteRenderer& renderer, std::size_t order, const Camera& camera,
                float units_per_pixel, Vec2 screen);
  void ReadBack();
  // What the scene reported goes on to the layers.
  void TellLayers();
  void CheckSkip(Scene& scene);

  struct WindowDeleter {
    void operator()(SDL_Window* w) const;
  };
  struct DeviceDeleter {
    void operator()(SDL_Renderer* r) const;
  };
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  struct Layer {
    DrawPassId id;
    std::unique_ptr<DrawLayer> layer;
  };
  struct Visible {
    DrawKey key;
    const SpriteRenderer* renderer;
    const Sprite* sprite;
    Color color;
    ScreenRect dest;
    bool flip_x;
    bool flip_y;
    // Drawn alike: a sprite covers the whole pixels of its truncated rectangle, so moving less
    // than a pixel within them draws nothing new (a camera gliding to rest).
    bool operator==(const Visible& o) const {
      const auto pixels = [](const ScreenRect& r) {
        return std::array<int, 4>{static_cast<int>(r.x), static_cast<int>(r.y),
                                  static_cast<int>(r.w), static_cast<int>(r.h)};
      };
      return renderer == o.renderer && sprite == o.sprite && color == o.color &&
             pixels(dest) == pixels(o.dest) && flip_x == o.flip_x && flip_y == o.flip_y &&
             key.sortingOrder == o.key.sortingOrder;
    }
  };
  // What the camera makes of the plot: a change redraws the sprites.
  struct View {
    const Camera* camera = nullptr;
    Vec3 eye{};
    float size = 0;
    Color background{};
    Vec2 screen{};
    bool operator==(const View&) const = default;
  };

  bool video_started_ = false;
  // Destroyed bottom up: the caches before the device they belong to, the device before the
  // frame it draws into, the window last.
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> frame_;
  std::unique_ptr<SDL_Renderer, DeviceDeleter> device_;
  bool software_ = true;
  std::string device_name_;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<TextureAtlas> atlas_;  // a graphics device's
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<Painter> painter_;
  bool sprites_shown_ = true;
  bool drawing_ = true;
  bool last_step_unchanged_ = false;
  std::vector<Layer> layers_;
  DrawPassId last_pass_id_ = 0;
  // The sprites of the last drawn frame (the current one while it is worked out), and the next
  // frame's while they are collected.
  std::vector<Visible> visible_;
  std::vector<Visible> next_visible_;
  std::vector<ScreenRect> occluders_;
  // The scene this renderer is a service of, and its sprites by place; a frame of any other
  // scene looks at every sprite.
  const Scene* attached_ = nullptr;
  std::unique_ptr<SpriteGrid> grid_;
  std::vector<SpriteGrid::Found> found_;
  std::size_t sprites_drawn_ = 0;
  // What the last drawn frame was made of; changes since then.
  bool drawn_once_ = false;
  const Scene* drawn_scene_ = nullptr;
  View drawn_view_;
  bool drawn_sprites_shown_ = true;
  bool sprites_changed_ = true;
  bool invalid_ = true;
  bool read_back_ = false;
  bool read_back_once_ = false;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> read_back_frame_;
  std::int64_t frames_drawn_ = 0;
  std::int64_t frames_skipped_ = 0;
  bool checking_skips_ = false;
  std::int64_t stale_skips_ = 0;
  std::vector<std::uint8_t> kept_frame_;
  std::uint64_t window_bytes_ = 0;
};

}  // namespace engine
