// Immediate drawing on the frame in screen pixels (origin top left, y down), for the interface.
// The interface draws in the renderer's draw passes, which run after the scene's sprites, in
// the order they were added; within a pass later calls draw on top of earlier ones.
//
//   renderer.AddDrawPass([](Scene& scene, Painter& p) {
//     p.FillRect({10, 10, 200, 60}, {0, 0, 0, 0.5f});           // translucent panel
//     p.DrawSprite(icon, {20, 15, 50, 50});                     // stretched to the rectangle
//     p.PushClip({10, 10, 200, 60});                            // scroll view: clip children
//     p.DrawText("Урожай собран", {80, 10, 120, 60},
//                {.size = 20, .color = Color::White(), .vertical = VerticalAlign::Middle});
//     p.PopClip();
//   });
//
// Colours multiply the picture (white draws it as it is); their alpha fades it, and a colour
// whose alpha comes to nothing on the device draws nothing. Rectangles need not be whole
// pixels. Nothing here fails: a missing sprite or texture draws nothing.
//
// On a graphics device the device scales, mirrors and tints the pictures as it draws them; on a
// software device the painter draws from copies already scaled, mirrored and tinted (see
// ScaledTextureCache), so both draw the same picture. A graphics device is handed the frame in
// few calls: small pictures and lines of text share the pages of an atlas, and the rectangles
// drawn one after another from one texture under one clip go to it together (QuadBatch).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ScreenRect.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextLayoutCache.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/scene/Vector.hpp"

struct SDL_Rect;
struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;
struct SDL_Texture;

namespace engine {

class FontCache;
class PaintRecorder;
struct PaintCall;
class QuadBatch;
class ScaledTextureCache;
class Texture;
class TextureAtlas;
class TextureCache;

class Painter {
 public:
  // `software`: the device is SDL's software renderer. `atlas`: where a graphics device keeps
  // the lines of text (none: each in a texture of its own).
  Painter(SDL_Renderer& device, bool software, TextureCache& textures, FontCache& fonts,
          TextureAtlas* atlas = nullptr);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The frame's size in pixels.
  Vec2 screenSize() const;
  bool software() const { return software_; }

  // The whole frame in one opaque colour, whatever the clip.
  void Clear(Color color);
  void FillRect(const ScreenRect& rect, Color color);
  // An outline `thickness` pixels wide, inside the rectangle.
  void DrawRect(const ScreenRect& rect, Color color, float thickness = 1.0f);

  // The sprite's picture stretched over `dest`; with `preserve_aspect` it is fitted inside
  // `dest`, centred. `flip_x` mirrors it left to right.
  void DrawSprite(const Sprite& sprite, const ScreenRect& dest, Color tint = Color::White(),
                  bool preserve_aspect = false, bool flip_x = false);
  // Part of a texture (`source` in texture pixels; an empty rect means all of it).
  void DrawTexture(const Texture& texture, PixelRect source, const ScreenRect& dest,
                   Color tint = Color::White(), bool flip_x = false, bool flip_y = false);

  // UTF-8 text laid out in `box` (alignment, wrapping to the box's width, "\n" line breaks).
  // Lines that run past the box still draw; clip with PushClip to cut them.
  void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style);
  // Width and height the text takes in pixels; `wrap_width` > 0 wraps it to that width.
  Vec2 MeasureText(std::string_view utf8, int size, float wrap_width = 0,
                   float line_spacing = 1.0f);
  // The rectangle DrawText(utf8, box, style) can touch (before clipping); empty when it draws
  // nothing.
  ScreenRect TextBounds(std::string_view utf8, const ScreenRect& box, const TextStyle& style);

  // Drawing is cut to the clip rectangle until the matching PopClip. Clips nest: the
  // rectangle in force is the common part of all pushed ones.
  void PushClip(const ScreenRect& rect);
  void PopClip();
  // The clip rectangle in force (the whole screen when none is pushed).
  ScreenRect clip() const;

  // The copies of textures scaled to the sizes they were drawn at in this frame (software
  // devices only).
  const ScaledTextureCache& scaledTextures() const { return *scaled_; }
  const TextCache& texts() const { return *text_cache_; }
  const TextLayoutCache& textLayouts() const { return *layouts_; }
  // Bytes of pixels the painter's caches have handed to the device so far.
  std::uint64_t bytesUploaded() const;
  // Pixels of pictures and text lines the software device has been given to blend so far
  // (what their blits cover on the frame).
  std::uint64_t pixelsBlended() const { return pixels_blended_; }
  // A graphics device's calls to draw rectangles so far, and the rectangles they drew (none
  // counted on a software device).
  std::uint64_t deviceSubmissions() const;
  std::uint64_t deviceQuads() const;

  // Every call to the device from now on is also told to `recorder` (none: no more).
  void SetRecorder(PaintRecorder* recorder) { recorder_ = recorder; }

  // Called by the renderer around each frame.
  void BeginFrame();
  void EndFrame();

 private:
  struct Placed {
    float x = 0;
    float y = 0;
    float line_height = 0;
  };
  const TextLayoutCache::Layout* LayOut(std::string_view utf8, const ScreenRect& box,
                                        const TextStyle& style, Placed& placed);
  // One line of text with its top left at `at` (rounded to whole pixels), with the shadow
  // composed beneath it when it has one.
  void DrawLine(const std::string& text, int size, TTF_Font& font, std::uint32_t rgb,
                std::uint8_t alpha, TextCache::Shadow shadow, Vec2 at);
  void ApplyClip();
  void CountBlended(const SDL_Rect& blit);
  void Record(PaintCall& call);
  void DeviceQuad(SDL_Texture* texture, int width, int height, PixelRect source,
                  const ScreenRect& dest, std::uint32_t rgb, std::uint8_t alpha, bool flip_x,
                  bool flip_y);

  SDL_Renderer* device_;
  bool software_;
  TextureCache* textures_;
  FontCache* fonts_;
  std::unique_ptr<TextCache> text_cache_;
  std::unique_ptr<TextLayoutCache> layouts_;
  std::unique_ptr<ScaledTextureCache> scaled_;
  std::unique_ptr<QuadBatch> batch_;  // a graphics device's
  std::vector<ScreenRect> clips_;
  // The clip the device has now (none: the whole frame), so unchanged clips are not sent again.
  bool device_clipped_ = false;
  PixelRect device_clip_{};
  Vec2 screen_{};
  PaintRecorder* recorder_ = nullptr;
  std::uint64_t pixels_blended_ = 0;
};

}  // namespace engine
