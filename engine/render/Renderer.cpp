/*
 * Decides whether a scene's picture differs from the last one and draws it through SDL into an
 * off-screen surface or a window. Scene callbacks mark sprites or the whole frame as changed;
 * DrawStep then runs Prepare, which collects and sorts the visible sprites, lets each layer
 * prepare and reports whether anything differs. Render draws from the visible_ list and
 * drawn_view_ that Prepare leaves behind, so it must follow a Prepare for the same scene. Sprites
 * are drawn first and layers over them, and a window's frame is read back, if asked for, before it
 * is presented.
 */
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
#include "engine/render/TextureAtlas.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace {

// 32-bit pixels with an unused top byte: the frame is opaque, so its PNGs are byte-stable.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_XRGB8888;
// Device copies of freed textures are dropped this often.
constexpr std::int64_t kPruneEveryFrames = 300;

// A pass that cannot tell whether what it draws changed.
class PassLayer : public DrawLayer {
 public:
  explicit PassLayer(Renderer::DrawPass pass) : pass_(std::move(pass)) {}
  bool Prepare(Scene&, Painter&) override { return true; }
  void Draw(Scene& scene, Painter& painter) override { pass_(scene, painter); }

 private:
  Renderer::DrawPass pass_;
};

// The pixels a sprite's blit covers: both devices cover the whole pixels of the truncated
// rectangle.
ScreenRect Covered(const ScreenRect& dest) {
  // Position and size are truncated separately: x 10.7 with w 5.6 covers 10 to 15, although the
  // exact right edge is 16.3.
  return {std::trunc(dest.x), std::trunc(dest.y), std::trunc(dest.w), std::trunc(dest.h)};
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

// One occluder must contain the whole rectangle. Two that cover it only between them do not hide
// it, so it is still drawn.
bool HiddenBy(const ScreenRect& covered, const std::vector<ScreenRect>& occluders) {
  for (const ScreenRect& o : occluders) {
    if (Inside(covered, o)) return true;
  }
  return false;
}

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

Renderer::Renderer()
    : fonts_(std::make_unique<FontCache>()), grid_(std::make_unique<SpriteGrid>()) {}

Renderer::~Renderer() {
  // Everything SDL made must go before the video subsystem stops.
  layers_.clear();
  // Members would be destroyed only after this body, too late for the SDL_QuitSubSystem call
  // below, so they are reset by hand. The painter, cache and atlas go before the device they use,
  // and the device before the surface or window it draws into.
  painter_.reset();
  textures_.reset();
  atlas_.reset();
  device_.reset();
  frame_.reset();
  read_back_frame_.reset();
  window_.reset();
  fonts_.reset();
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  // std::make_unique cannot reach the private constructor, hence the plain new.
  std::unique_ptr<Renderer> renderer(new Renderer());
  const Status made = renderer->MakeFrame(width, height);
  SDL_assert_release(made.ok());  // only fails when memory runs out
  return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateWindow(int width, int height, const std::string& title,
                                                 std::string* error) {
  // The message is written while the half-built renderer still exists; returning then destroys it,
  // which closes the window and stops video if they had been started.
  auto fail = [error](const std::string& what) {
    if (error != nullptr) *error = SdlError(what);
    return std::unique_ptr<Renderer>();
  };
  std::unique_ptr<Renderer> renderer(new Renderer());
  // The program reads every event each frame, so it needs no sentinel event to tell where a
  // poll began (SDL would push and take back one every frame).
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  // Set only once the start has succeeded, so the destructor gives back exactly the start made
  // here. An off-screen renderer leaves it false.
  renderer->video_started_ = true;
  renderer->window_.reset(SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, width),
      std::max(1, height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (renderer->window_ == nullptr) return fail("cannot open a window");
  // The graphics device if there is one, else the software renderer drawing into the window.
  SDL_Renderer* device = SDL_CreateRenderer(renderer->window_.get(), -1, SDL_RENDERER_ACCELERATED);
  if (device == nullptr) {
    device = SDL_CreateRenderer(renderer->window_.get(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (device == nullptr) return fail("cannot draw into the window");
  if (const Status made = renderer->MakeDevice(device); !made) return fail(made.error());
  return renderer;
}

Status Renderer::MakeFrame(int width, int height) {
  // Zero and negative sizes become 1, so the surface has at least one pixel.
  width = std::max(1, width);
  height = std::max(1, height);
  // Same order as in the destructor: whatever holds the old device goes first, then the device,
  // and only then is the old surface replaced.
  painter_.reset();
  textures_.reset();
  atlas_.reset();
  device_.reset();
  frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFrameFormat));
  if (frame_ == nullptr) return Status::Error(SdlError("cannot make the frame"));
  SDL_Renderer* device = SDL_CreateSoftwareRenderer(frame_.get());
  if (device == nullptr) return Status::Error(SdlError("cannot draw into the frame"));
  return MakeDevice(device);
}

Status Renderer::MakeDevice(SDL_Renderer* device) {
  // Ownership is taken before anything can fail, so an early return below does not leak the
  // device.
  device_.reset(device);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(device, &info) != 0) {
    return Status::Error(SdlError("cannot ask the drawing device what it is"));
  }
  // Read from the device that was made rather than from the flags asked for, because a render
  // driver hint can lead to the software driver.
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  device_name_ = info.name != nullptr ? info.name : "";
  // A graphics device keeps small pictures and lines of text on the pages of an atlas.
  if (!software_) atlas_ = std::make_unique<TextureAtlas>(*device_);
  // On a software device atlas_ is null here, so the cache and the painter are both built without
  // an atlas.
  textures_ = std::make_unique<TextureCache>(*device_, atlas_.get());
  painter_ = std::make_unique<Painter>(*device_, software_, *textures_, *fonts_, atlas_.get());
  invalid_ = true;
  return Status::Ok();
}

Vec2 Renderer::screenSize() const {
  if (frame_ != nullptr) return {static_cast<float>(frame_->w), static_cast<float>(frame_->h)};
  int w = 0;
  int h = 0;
  // The device's output size is in pixels, which on a high-DPI display can be larger than the
  // window's own size.
  SDL_GetRendererOutputSize(device_.get(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::uint64_t Renderer::bytesUploaded() const {
  return textures_->bytesUploaded() + painter_->bytesUploaded() + window_bytes_;
}

Renderer::DrawPassId Renderer::AddDrawPass(DrawPass pass) {
  return AddLayer(std::make_unique<PassLayer>(std::move(pass)));
}

Renderer::DrawPassId Renderer::AddLayer(std::unique_ptr<DrawLayer> layer) {
  // The counter is raised before use, so ids start at 1 and 0 stays free to mark a removed layer
  // until Prepare erases it.
  layers_.push_back({++last_pass_id_, std::move(layer)});
  invalid_ = true;
  return last_pass_id_;
}

void Renderer::RemoveDrawPass(DrawPassId id) {
  // A pass may remove itself (or another) while it draws: it goes once the frame is over.
  for (Layer& l : layers_) {
    if (l.id == id) l.id = 0;
  }
  invalid_ = true;
}

void Renderer::DrawStep(Scene& scene) {
  last_step_unchanged_ = false;
  // Returning before Prepare leaves the change flags as they are, so changes made while drawing is
  // off are still seen by the first step after it is turned on.
  if (!drawing_) return;
  if (Prepare(scene)) {
    Render(scene);
  } else {
    last_step_unchanged_ = true;
    ++frames_skipped_;
    if (checking_skips_ && frame_ != nullptr) CheckSkip(scene);
  }
}

void Renderer::CheckSkip(Scene& scene) {
  const auto* pixels = static_cast<const std::uint8_t*>(frame_->pixels);
  const std::size_t bytes = static_cast<std::size_t>(frame_->pitch) * frame_->h;
  // A copy is needed because Render draws over the same surface. Whole rows are kept, pitch times
  // height bytes.
  kept_frame_.assign(pixels, pixels + bytes);
  Render(scene);
  --frames_drawn_;  // a check, not a frame the player needed
  if (!std::equal(kept_frame_.begin(), kept_frame_.end(), pixels)) ++stale_skips_;
}

void Renderer::DrawFrame(Scene& scene) {
  Prepare(scene);
  Render(scene);
}

void Renderer::Capture(Scene& scene) {
  if (window_ != nullptr) {
    // Must be set before DrawFrame: Render looks at it just before presenting and clears it
    // afterwards, so one capture costs one read-back.
    read_back_once_ = true;
    DrawFrame(scene);
    return;
  }
  if (Prepare(scene)) Render(scene);
}

bool Renderer::Prepare(Scene& scene) {
  std::erase_if(layers_, [](const Layer& l) { return l.id == 0; });
  // Only the scene it serves reports its changes.
  if (&scene != attached_) TellLayers();
  painter_->BeginFrame();
  const Vec2 screen = painter_->screenSize();
  Camera* camera = Camera::Main(scene);
  View view;
  view.screen = screen;
  if (camera != nullptr) {
    camera->SetScreenSize(screen);
    view = {camera, camera->transform().position(), camera->orthographicSize, camera->background,
            screen};
  }
  // These count as a change even when no sprite differs; a new background, for example, shows
  // wherever no sprite covers it. A change in the camera's position or size is left out and only
  // leads to a fresh collection below.
  const bool new_frame = !drawn_once_ || &scene != drawn_scene_ ||
                         view.screen != drawn_view_.screen || view.camera != drawn_view_.camera ||
                         view.background != drawn_view_.background ||
                         sprites_shown_ != drawn_sprites_shown_;
  bool changed = invalid_ || new_frame;
  if (camera != nullptr && sprites_shown_) {
    // The camera moving or zooming changes the picture only if the sprites land elsewhere.
    if (sprites_changed_ || new_frame || !(view == drawn_view_)) {
      CollectSprites(scene, *camera);
      // Visible compares truncated pixels, so a sprite gliding from x 10.2 to 10.9 counts as
      // unchanged, while 11.0 differs from both. Small moves therefore cannot add up unnoticed,
      // even though visible_ takes the newer list when the two are equal. The lists are compared
      // in draw order, so two sprites trading places also count as a change.
      if (next_visible_ != visible_) changed = true;
      visible_.swap(next_visible_);
    }
  } else if (!visible_.empty()) {
    // Only the first frame without a camera or sprites counts as a change here; after it the list
    // is already empty.
    visible_.clear();
    changed = true;
  }
  // Cleared even when nothing was collected. No change is lost, because showing sprites again, a
  // camera returning or another scene makes new_frame true, and that collects afresh.
  sprites_changed_ = false;
  // Every layer works out its frame, whatever the others found.
  for (Layer& l : layers_) {
    if (l.layer->Prepare(scene, *painter_)) changed = true;
  }
  drawn_scene_ = &scene;
  drawn_view_ = view;
  drawn_sprites_shown_ = sprites_shown_;
  return changed;
}

void Renderer::Render(Scene& scene) {
  SDL_Renderer* device = device_.get();
  const Vec2 screen = painter_->screenSize();
  // Prepare has already recorded this view as the drawn one, so without invalid_ the next step
  // could find nothing changed and leave the frame undrawn.
  if (screen.x <= 0 || screen.y <= 0) {
    invalid_ = true;  // a minimised window shows nothing: draw again once it shows
    return;
  }
  occluders_.clear();
  for (const Layer& l : layers_) {
    occluders_.insert(occluders_.end(), l.layer->opaque().begin(), l.layer->opaque().end());
  }
  const ScreenRect whole{0, 0, screen.x, screen.y};
  // A graphics device clears every frame (a phone's starts its frame cheaper so); the software
  // device leaves out what an opaque layer covers anyway.
  if (!software_ || !HiddenBy(whole, occluders_)) {
    painter_->Clear(drawn_view_.camera != nullptr ? drawn_view_.background : Color{0, 0, 0, 1});
  }

  sprites_drawn_ = 0;
  // The list is already sorted in draw order, so later sprites paint over earlier ones.
  for (const Visible& v : visible_) {
    if (!occluders_.empty() && HiddenBy(Covered(v.dest), occluders_)) continue;
    painter_->DrawTexture(*v.sprite->texture(), v.sprite->rect(), v.dest, v.color, v.flip_x,
                          v.flip_y);
    ++sprites_drawn_;
  }

  // A layer may add layers while it draws; those draw from the next frame on.
  const std::size_t layers = layers_.size();
  // An index and a count taken beforehand are used because AddLayer during a Draw can reallocate
  // layers_. The layer being drawn stays where it is, since the vector holds only a pointer to it.
  // A layer removed earlier in this loop has id 0 and is passed over.
  for (std::size_t i = 0; i < layers; ++i) {
    if (layers_[i].id != 0) layers_[i].layer->Draw(scene, *painter_);
  }
  painter_->EndFrame();

  // SDL may hold draw commands in a queue. Off screen there is no present to push them out, so
  // without this the surface could still lack part of the frame when it is read.
  SDL_RenderFlush(device);
  // This follows the scene's frame number, 0, 300, 600 and so on, not the number of frames drawn.
  // If DrawStep skips such a frame, pruning waits for a later multiple that is drawn.
  if (scene.time().frame % kPruneEveryFrames == 0) textures_->Prune();
  if (window_ != nullptr) {
    // Reading back has to precede the present, after which SDL no longer guarantees the back
    // buffer's contents.
    if (read_back_ || read_back_once_) ReadBack();
    read_back_once_ = false;
    SDL_RenderPresent(device);
    // Four bytes a pixel: a 1280 by 720 window adds 3,686,400 bytes for each frame drawn.
    if (software_) window_bytes_ += static_cast<std::uint64_t>(screen.x * screen.y * 4);
  }
  drawn_once_ = true;
  invalid_ = false;
  ++frames_drawn_;
}

void Renderer::ReadBack() {
  const Vec2 size = screenSize();
  const int w = static_cast<int>(size.x);
  const int h = static_cast<int>(size.y);
  // The surface is reused until the window's size changes, so reading every frame back does not
  // allocate every time.
  if (read_back_frame_ == nullptr || read_back_frame_->w != w || read_back_frame_->h != h) {
    read_back_frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFrameFormat));
  }
  if (read_back_frame_ == nullptr) return;
  if (SDL_RenderReadPixels(device_.get(), nullptr, kFrameFormat, read_back_frame_->pixels,
                           read_back_frame_->pitch) != 0) {
    // After a failed read the surface is dropped, so that SaveScreenshot reports an error and
    // PixelAt gives 0 instead of both answering from an older frame.
    read_back_frame_.reset();
  }
}

void Renderer::TellLayers() {
  for (Layer& l : layers_) l.layer->SceneChanged();
}

void Renderer::Attached(Scene& scene) {
  attached_ = &scene;
  TellLayers();
  // Files the sprite renderers the scene already holds; ComponentAdded files those reported later.
  for (SpriteRenderer* renderer : scene.ComponentsOfType<SpriteRenderer>()) grid_->Add(*renderer);
  sprites_changed_ = true;
}

void Renderer::ComponentAdded(Component& component) {
  TellLayers();
  if (auto* renderer = dynamic_cast<SpriteRenderer*>(&component)) {
    grid_->Add(*renderer);
    sprites_changed_ = true;
  }
}

void Renderer::ComponentChanged(Component& component) {
  // Layers hear of a change in any kind of component, while the sprite list goes stale only for a
  // SpriteRenderer.
  TellLayers();
  if (auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) {
    grid_->RendererChanged(*renderer);
    sprites_changed_ = true;
  }
}

void Renderer::LookChanged(Component& component) {
  TellLayers();
  if (auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) {
    // Looks change seldom; the next frame draws without comparing.
    grid_->RendererChanged(*renderer);
    // Needed besides invalid_, which alone would redraw the old visible_ list with the sprite and
    // colour stored in it.
    sprites_changed_ = true;
    invalid_ = true;
  }
}

void Renderer::ComponentGone(Component& component) {
  TellLayers();
  if (auto* renderer = dynamic_cast<const SpriteRenderer*>(&component)) {
    grid_->Remove(*renderer);
    // visible_ still holds raw pointers to the renderer and its sprite. This flag makes the next
    // Prepare rebuild or empty the list before Render follows them; the comparison on the way
    // looks only at the addresses.
    sprites_changed_ = true;
  }
}

void Renderer::ObjectChanged(SceneObject& object) {
  TellLayers();
  grid_->ObjectChanged(object);
  sprites_changed_ = true;
}

void Renderer::CollectSprites(Scene& scene, const Camera& camera) {
  next_visible_.clear();
  const float units_per_pixel = camera.UnitsPerPixel();
  // Leaves the list empty rather than let Consider divide by zero or a negative scale.
  if (units_per_pixel <= 0) return;
  const Vec2 screen = painter_->screenSize();
  if (&scene == attached_) {
    // Only the sprites filed near the view, one cell around it to spare.
    const Vec2 a = camera.ScreenToWorld({0, 0});
    const Vec2 b = camera.ScreenToWorld(screen);
    const float margin = SpriteGrid::kCell;
    found_.clear();
    // World y grows upward and screen y downward, so the screen's top left corner has the larger
    // world y. Corners (-8, 4.5) and (8, -4.5) give y from -4.5 to 4.5 before the margin.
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
  // std::sort does not keep equal elements in their first order, so each key also carries the
  // renderer's order.
  std::sort(next_visible_.begin(), next_visible_.end(),
            [](const Visible& a, const Visible& b) { return DrawsBefore(a.key, b.key); });
}

void Renderer::Consider(const SpriteRenderer& renderer, std::size_t order, const Camera& camera,
                        float units_per_pixel, Vec2 screen) {
  if (!renderer.enabled()) return;
  const Sprite* sprite = renderer.sprite();
  if (sprite == nullptr || sprite->texture() == nullptr) return;
  // A tint whose alpha comes to nothing on the device draws nothing.
  if (ColorByte(renderer.color().a) == 0) return;
  if (!renderer.object().activeInHierarchy()) return;
  // Placed before sorting, so only what lands on the screen is sorted and drawn.
  const Vec3 position = renderer.transform().position();
  const Vec3 scale = renderer.transform().lossyScale();
  const Vec2 size = sprite->size();
  const Vec2 stretch = renderer.drawScale();
  // The sign of the scale is taken out here and returns as a flip below: scale.x -2 on a sprite 1
  // unit wide gives w 2, mirrored. If the renderer's flipX is set too, the two mirrorings cancel
  // out.
  const float w = size.x * std::abs(scale.x * stretch.x);
  const float h = size.y * std::abs(scale.y * stretch.y);
  if (w <= 0 || h <= 0) return;
  // A mirrored sprite turns about its pivot.
  const bool flip_x = (scale.x < 0) != renderer.flipX();
  const bool flip_y = scale.y < 0;
  Vec2 pivot = sprite->pivot();
  // Pivots are fractions of the size, so mirroring turns 0.25 into 0.75 and the pivot stays on the
  // object's position.
  if (flip_x) pivot.x = 1 - pivot.x;
  if (flip_y) pivot.y = 1 - pivot.y;
  // The pivot's y counts from the bottom edge. A 2 by 1 sprite at (3, 2) with pivot (0.25, 0) has
  // its left edge at 3 - 0.5 = 2.5 and its top at 2 + 1 = 3.
  const Vec3 top_left =
      camera.WorldToScreen({position.x - pivot.x * w, position.y + (1 - pivot.y) * h, position.z});
  const ScreenRect dest{top_left.x, top_left.y, w / units_per_pixel, h / units_per_pixel};
  // Touching an edge is not enough: a right side at exactly 0 covers no pixel of the screen.
  if (dest.right() <= 0 || dest.bottom() <= 0 || dest.x >= screen.x || dest.y >= screen.y) return;
  // Colour and place are stored by value, so the next Prepare can compare against what was drawn
  // even after the renderer has changed.
  next_visible_.push_back({{renderer.sortingOrder(), position.z, position.y, order},
                           &renderer,
                           sprite,
                           renderer.color(),
                           dest,
                           flip_x,
                           flip_y});
}

Status Renderer::SaveScreenshot(const std::string& path) const {
  // For a window this stays null until a frame has been read back, through SetReadBack or Capture.
  const SDL_Surface* frame = window_ != nullptr ? read_back_frame_.get() : frame_.get();
  if (frame == nullptr) {
    return Status::Error(window_ != nullptr ? "no frame read back from the window"
                                            : "no frame drawn");
  }
  if (IMG_SavePNG(const_cast<SDL_Surface*>(frame), path.c_str()) != 0) {
    return Status::Error(SdlError("cannot write screenshot " + path));
  }
  return Status::Ok();
}

std::uint32_t Renderer::PixelAt(int x, int y) const {
  const SDL_Surface* frame = window_ != nullptr ? read_back_frame_.get() : frame_.get();
  if (frame == nullptr || x < 0 || y < 0 || x >= frame->w || y >= frame->h) return 0;
  // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width times
  // four.
  const auto* row = static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch;
  // The mask drops the format's unused top byte, so 0xFF336699 comes back as 0x336699.
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

}  // namespace engine
