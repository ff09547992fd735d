#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.hpp"
#include "engine/render/ColorBytes.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/SdlError.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteGrid.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace {

// 32-bit pixels with an unused top byte: the frame is opaque, so its PNGs are byte-stable.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_XRGB8888;
// Device copies of freed textures are dropped this often.
constexpr std::int64_t kPruneEveryFrames = 300;

}  // namespace

void Renderer::WindowDeleter::operator()(SDL_Window* w) const {
  SDL_DestroyWindow(w);
}
void Renderer::DeviceDeleter::operator()(SDL_Renderer* r) const {
  SDL_DestroyRenderer(r);
}
void Renderer::SurfaceDeleter::operator()(SDL_Surface* s) const {
  SDL_FreeSurface(s);
}
void Renderer::TextureDeleter::operator()(SDL_Texture* t) const {
  SDL_DestroyTexture(t);
}

Renderer::Renderer()
    : fonts_(std::make_unique<FontCache>()), grid_(std::make_unique<SpriteGrid>()) {}

Renderer::~Renderer() {
  // Everything SDL made must go before the video subsystem stops.
  painter_.reset();
  textures_.reset();
  device_.reset();
  frame_.reset();
  window_texture_.reset();
  window_device_.reset();
  window_.reset();
  fonts_.reset();
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  const Status made = renderer->MakeFrame(width, height);
  SDL_assert_release(made.ok());  // only fails when memory runs out
  return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateWindow(int width, int height, const std::string& title,
                                                 std::string* error) {
  auto fail = [error](const std::string& what) {
    if (error != nullptr) *error = SdlError(what);
    return std::unique_ptr<Renderer>();
  };
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  renderer->video_started_ = true;
  renderer->window_.reset(SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
      std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (renderer->window_ == nullptr) return fail("cannot open a window");
  // The window only shows the finished frame, so any device will do.
  renderer->window_device_.reset(SDL_CreateRenderer(renderer->window_.get(), -1, 0));
  if (renderer->window_device_ == nullptr) {
    renderer->window_device_.reset(
        SDL_CreateRenderer(renderer->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (renderer->window_device_ == nullptr) return fail("cannot draw into the window");
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer->window_device_.get(), &w, &h);
  if (const Status made = renderer->MakeFrame(w, h); !made) return fail(made.error());
  return renderer;
}

Status Renderer::MakeFrame(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  painter_.reset();
  textures_.reset();
  device_.reset();
  window_texture_.reset();
  frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFrameFormat));
  if (frame_ == nullptr) return Status::Error(SdlError("cannot make the frame"));
  device_.reset(SDL_CreateSoftwareRenderer(frame_.get()));
  if (device_ == nullptr) return Status::Error(SdlError("cannot draw into the frame"));
  textures_ = std::make_unique<TextureCache>(*device_);
  painter_ = std::make_unique<Painter>(*device_, *textures_, *fonts_);
  if (window_device_ != nullptr) {
    window_texture_.reset(SDL_CreateTexture(window_device_.get(), kFrameFormat,
                                            SDL_TEXTUREACCESS_STREAMING, width, height));
    if (window_texture_ == nullptr) return Status::Error(SdlError("cannot show the frame"));
  }
  return Status::Ok();
}

void Renderer::SyncWindowSize() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(window_device_.get(), &w, &h);
  if (w <= 0 || h <= 0) return;  // minimised: keep the last frame's size
  if (w != frame_->w || h != frame_->h) MakeFrame(w, h);
}

Vec2 Renderer::screenSize() const {
  return {static_cast<float>(frame_->w), static_cast<float>(frame_->h)};
}

Renderer::DrawPassId Renderer::AddDrawPass(DrawPass pass) {
  passes_.push_back({++last_pass_id_, std::move(pass)});
  return last_pass_id_;
}

void Renderer::RemoveDrawPass(DrawPassId id) {
  std::erase_if(passes_, [id](const Pass& p) { return p.id == id; });
}

void Renderer::DrawFrame(Scene& scene) {
  if (window_ != nullptr) SyncWindowSize();
  if (device_ == nullptr) return;
  SDL_Renderer* device = device_.get();

  Camera* camera = Camera::Main(scene);
  Color background{0, 0, 0, 1};
  if (camera != nullptr) {
    camera->SetScreenSize(screenSize());
    background = camera->background;
  }
  SDL_RenderSetClipRect(device, nullptr);
  SDL_SetRenderDrawColor(device, ColorByte(background.r), ColorByte(background.g),
                         ColorByte(background.b), 255);
  SDL_RenderClear(device);

  sprites_drawn_ = 0;
  if (camera != nullptr && sprites_shown_) DrawSprites(scene, *camera);

  painter_->BeginFrame();
  const std::vector<Pass> passes = passes_;  // a pass may add or remove passes
  for (const Pass& pass : passes) pass.draw(scene, *painter_);
  painter_->EndFrame();

  SDL_RenderFlush(device);
  if (scene.time().frame % kPruneEveryFrames == 0) textures_->Prune();
  if (window_ != nullptr) Present();
}

void Renderer::Attached(Scene& scene) {
  attached_ = &scene;
  for (SpriteRenderer* renderer : scene.ComponentsOfType<SpriteRenderer>()) grid_->Add(*renderer);
}

void Renderer::ComponentAdded(Component& component) {
  if (auto* renderer = dynamic_cast<SpriteRenderer*>(&component)) grid_->Add(*renderer);
}

void Renderer::ComponentChanged(Component& component) {
  if (auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) {
    grid_->RendererChanged(*renderer);
  }
}

void Renderer::ComponentGone(Component& component) {
  if (auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) grid_->Remove(*renderer);
}

void Renderer::ObjectChanged(SceneObject& object) {
  grid_->ObjectChanged(object);
}

void Renderer::DrawSprites(Scene& scene, const Camera& camera) {
  visible_.clear();
  const float units_per_pixel = camera.UnitsPerPixel();
  if (units_per_pixel <= 0) return;
  const Vec2 screen = screenSize();
  if (&scene == attached_) {
    // Only the sprites filed near the view, one cell around it to spare.
    const Vec2 a = camera.ScreenToWorld({0, 0});
    const Vec2 b = camera.ScreenToWorld(screen);
    const float margin = SpriteGrid::kCell;
    found_.clear();
    grid_->Query(std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                 std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin, found_);
    for (const SpriteGrid::Found& f : found_) {
      Consider(*f.renderer, f.order, camera, units_per_pixel, screen);
    }
  } else {
    const std::vector<SpriteRenderer*>& renderers = scene.ComponentsOfType<SpriteRenderer>();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      Consider(*renderers[i], i, camera, units_per_pixel, screen);
    }
  }
  std::sort(visible_.begin(), visible_.end(),
            [](const Visible& a, const Visible& b) { return DrawsBefore(a.key, b.key); });
  for (const Visible& v : visible_) {
    const Sprite& sprite = *v.renderer->sprite();
    painter_->DrawTexture(*sprite.texture(), sprite.rect(), v.dest, v.renderer->color(), v.flip_x,
                          v.flip_y);
    ++sprites_drawn_;
  }
}

void Renderer::Consider(const SpriteRenderer& renderer, std::size_t order, const Camera& camera,
                        float units_per_pixel, Vec2 screen) {
  if (!renderer.enabled()) return;
  const Sprite* sprite = renderer.sprite();
  if (sprite == nullptr || sprite->texture() == nullptr || renderer.color().a <= 0) return;
  if (!renderer.object().activeInHierarchy()) return;
  // Placed before sorting, so only what lands on the screen is sorted and drawn.
  const Vec3 position = renderer.transform().position();
  const Vec3 scale = renderer.transform().lossyScale();
  const Vec2 size = sprite->size();
  const Vec2 stretch = renderer.drawScale();
  const float w = size.x * std::abs(scale.x * stretch.x);
  const float h = size.y * std::abs(scale.y * stretch.y);
  if (w <= 0 || h <= 0) return;
  // A mirrored sprite turns about its pivot.
  const bool flip_x = (scale.x < 0) != renderer.flipX();
  const bool flip_y = scale.y < 0;
  Vec2 pivot = sprite->pivot();
  if (flip_x) pivot.x = 1 - pivot.x;
  if (flip_y) pivot.y = 1 - pivot.y;
  const Vec3 top_left =
      camera.WorldToScreen({position.x - pivot.x * w, position.y + (1 - pivot.y) * h, position.z});
  const ScreenRect dest{top_left.x, top_left.y, w / units_per_pixel, h / units_per_pixel};
  if (dest.right() <= 0 || dest.bottom() <= 0 || dest.x >= screen.x || dest.y >= screen.y) return;
  visible_.push_back(
      {{renderer.sortingOrder(), position.z, position.y, order}, &renderer, dest, flip_x, flip_y});
}

void Renderer::Present() {
  SDL_UpdateTexture(window_texture_.get(), nullptr, frame_->pixels, frame_->pitch);
  SDL_RenderClear(window_device_.get());
  SDL_RenderCopy(window_device_.get(), window_texture_.get(), nullptr, nullptr);
  SDL_RenderPresent(window_device_.get());
}

Status Renderer::SaveScreenshot(const std::string& path) const {
  if (frame_ == nullptr) return Status::Error("no frame drawn");
  if (IMG_SavePNG(frame_.get(), path.c_str()) != 0) {
    return Status::Error(SdlError("cannot write screenshot " + path));
  }
  return Status::Ok();
}

std::uint32_t Renderer::PixelAt(int x, int y) const {
  if (frame_ == nullptr || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) return 0;
  const auto* row = static_cast<const std::uint8_t*>(frame_->pixels) + y * frame_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

}  // namespace engine
