/*
 * Turns the interface's drawing calls into work for an SDL renderer along one of two paths. On a
 * graphics device, rectangles, pictures and text lines become quads in a batch; on a software
 * device they are SDL fills and blits, with scaled pictures taken from ready-made copies. Both
 * paths share the clip stack, the text layout and the optional recorder, which is told of a call
 * before it reaches the device. A frame runs from BeginFrame, which reads the output size and
 * resets the clip, to EndFrame, which flushes the batch before the caches end their frame.
 */
#include "engine/render/Painter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ColorBytes.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/PaintRecorder.hpp"
#include "engine/render/QuadBatch.hpp"
#include "engine/render/ScaledTextureCache.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextLayoutCache.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureAtlas.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

namespace {

SDL_FRect ToSdl(const ScreenRect& r) {
  return {r.x, r.y, r.w, r.h};
}

ScreenRect FromSdl(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
          static_cast<float>(r.h)};
}

// Packs the colour as 0xRRGGBB, so bytes 255, 128 and 0 give 0xFF8000. Alpha is left out and
// travels separately.
std::uint32_t Rgb(Color color) {
  return (static_cast<std::uint32_t>(ColorByte(color.r)) << 16) |
         (static_cast<std::uint32_t>(ColorByte(color.g)) << 8) | ColorByte(color.b);
}

// The modulation stays on the texture after the blit, so a texture used again must be tinted
// again, even when the tint is white. The casts keep the low byte: 0x123456 shifted by 8 is
// 0x1234, which leaves 0x34.
void Tint(SDL_Texture* texture, std::uint32_t rgb, std::uint8_t alpha) {
  SDL_SetTextureColorMod(texture, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb));
  SDL_SetTextureAlphaMod(texture, alpha);
}

// The returned function holds the bare font pointer, so it must not outlive the font. The piece is
// copied into a string because a view need not end in a zero byte, which SDL_ttf needs.
TextWidth WidthIn(TTF_Font* font) {
  return [font](std::string_view piece) {
    int w = 0;
    TTF_SizeUTF8(font, std::string(piece).c_str(), &w, nullptr);
    return static_cast<float>(w);
  };
}

// Where a line `width` wide starts in a box `box_width` wide.
float AlignedIn(float box_width, float width, HorizontalAlign align) {
  if (align == HorizontalAlign::Center) return (box_width - width) * 0.5f;
  if (align == HorizontalAlign::Right) return box_width - width;
  return 0;
}

}  // namespace

Painter::Painter(SDL_Renderer& device, bool software, TextureCache& textures, FontCache& fonts,
                 TextureAtlas* atlas)
    : device_(&device),
      software_(software),
      textures_(&textures),
      fonts_(&fonts),
      text_cache_(std::make_unique<TextCache>(device, software ? nullptr : atlas)),
      layouts_(std::make_unique<TextLayoutCache>()),
      scaled_(std::make_unique<ScaledTextureCache>(device)) {
  // From here on a non-null batch_ means a graphics device, and the drawing methods test one or
  // the other of the two.
  if (!software_) batch_ = std::make_unique<QuadBatch>(device);
  // Comes last because it uses batch_. It gives screenSize() and clip() real values before the
  // first frame begins.
  BeginFrame();
}

// Defined here because the owned caches and the batch are only forward declared in places in the
// header, and unique_ptr needs the complete types to delete them.
Painter::~Painter() = default;

Vec2 Painter::screenSize() const {
  return screen_;
}

// Counts the text lines and scaled copies; what the shared texture cache uploads is not included.
std::uint64_t Painter::bytesUploaded() const {
  return text_cache_->bytesUploaded() + scaled_->bytesUploaded();
}

// Cuts the blit to the frame and then to the device's clip before counting. A blit over columns 10
// to 50 under a clip ending at 30 counts 20 columns, and one wholly outside counts nothing.
void Painter::CountBlended(const SDL_Rect& r) {
  int left = std::max(r.x, 0);
  int top = std::max(r.y, 0);
  int right = std::min(r.x + r.w, static_cast<int>(screen_.x));
  int bottom = std::min(r.y + r.h, static_cast<int>(screen_.y));
  if (device_clipped_) {
    left = std::max(left, device_clip_.x);
    top = std::max(top, device_clip_.y);
    right = std::min(right, device_clip_.x + device_clip_.w);
    bottom = std::min(bottom, device_clip_.y + device_clip_.h);
  }
  if (right > left && bottom > top) {
    pixels_blended_ += static_cast<std::uint64_t>(right - left) * (bottom - top);
  }
}

std::uint64_t Painter::deviceSubmissions() const {
  return batch_ != nullptr ? batch_->submissions() : 0;
}

std::uint64_t Painter::deviceQuads() const {
  return batch_ != nullptr ? batch_->quads() : 0;
}

// Needs batch_, so callers check for a graphics device first. `width` and `height` are the size of
// the whole texture that `source` lies in, not of the picture; a plain fill passes no texture and
// a size of 1 by 1.
void Painter::DeviceQuad(SDL_Texture* texture, int width, int height, PixelRect source,
                         const ScreenRect& dest, std::uint32_t rgb, std::uint8_t alpha, bool flip_x,
                         bool flip_y) {
  QuadBatch::Quad quad;
  quad.texture = texture;
  quad.width = width;
  quad.height = height;
  quad.source = source;
  quad.dest = ToSdl(dest);
  quad.color = {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                static_cast<Uint8>(rgb), alpha};
  quad.flipX = flip_x;
  quad.flipY = flip_y;
  batch_->Add(quad);
}

// Callers check recorder_ first. When `clipped` is false the clip copied here may be left over
// from earlier and has no meaning.
void Painter::Record(PaintCall& call) {
  call.clipped = device_clipped_;
  call.clip = device_clip_;
  recorder_->Record(call);
}

void Painter::Clear(Color color) {
  if (recorder_ != nullptr) {
    PaintCall call{.kind = PaintCall::Kind::Clear, .rgb = Rgb(color)};
    Record(call);
  }
  // Quads still waiting were drawn before the clear, so they go out first; otherwise they would
  // appear on top of the cleared frame.
  if (batch_ != nullptr) batch_->Flush();
  SDL_SetRenderDrawColor(device_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), 255);
  SDL_RenderClear(device_);
}

void Painter::FillRect(const ScreenRect& rect, Color color) {
  const std::uint8_t alpha = ColorByte(color.a);
  // Leaving before the recorder is told keeps fills that would show nothing out of the recording.
  if (rect.Empty() || alpha == 0 || clip().Empty()) return;
  if (recorder_ != nullptr) {
    PaintCall call{.kind = PaintCall::Kind::Fill, .rgb = Rgb(color), .alpha = alpha, .fill = rect};
    Record(call);
  }
  if (batch_ != nullptr) {
    DeviceQuad(nullptr, 1, 1, {}, rect, Rgb(color), alpha, false, false);
    return;
  }
  // Blend mode and draw colour are state of the renderer that Clear changes too, so they are set
  // anew for every fill.
  SDL_SetRenderDrawBlendMode(device_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(device_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                         alpha);
  const SDL_FRect r = ToSdl(rect);
  SDL_RenderFillRectF(device_, &r);
}

void Painter::DrawRect(const ScreenRect& rect, Color color, float thickness) {
  // At most half the shorter side, so opposite bars never overlap. A 10 by 6 rectangle with
  // thickness 4 gets t = 3: the top and bottom bars fill it and the side bars are 0 high.
  const float t = std::min({thickness, rect.w * 0.5f, rect.h * 0.5f});
  if (t <= 0) return;
  FillRect({rect.x, rect.y, rect.w, t}, color);
  FillRect({rect.x, rect.bottom() - t, rect.w, t}, color);
  // The side bars run between the top and bottom ones, so a translucent outline is not blended
  // twice at its corners.
  FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect({rect.right() - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void Painter::DrawSprite(const Sprite& sprite, const ScreenRect& dest, Color tint,
                         bool preserve_aspect, bool flip_x) {
  if (sprite.texture() == nullptr) return;
  ScreenRect target = dest;
  const PixelRect source = sprite.rect();
  if (preserve_aspect && source.w > 0 && source.h > 0) {
    // The tighter side decides. A 100 by 50 picture in a 60 by 60 box scales by min(0.6, 1.2) =
    // 0.6 to 60 by 30, and is then moved down 15 to be centred.
    const float scale =
        std::min(dest.w / static_cast<float>(source.w), dest.h / static_cast<float>(source.h));
    target.w = static_cast<float>(source.w) * scale;
    target.h = static_cast<float>(source.h) * scale;
    target.x = dest.x + (dest.w - target.w) * 0.5f;
    target.y = dest.y + (dest.h - target.h) * 0.5f;
  }
  DrawTexture(*sprite.texture(), source, target, tint, flip_x, false);
}

void Painter::DrawTexture(const Texture& texture, PixelRect source, const ScreenRect& dest,
                          Color tint, bool flip_x, bool flip_y) {
  const std::uint8_t alpha = ColorByte(tint.a);
  if (dest.Empty() || alpha == 0 || clip().Empty()) return;
  if (source.w <= 0 || source.h <= 0) source = {0, 0, texture.width(), texture.height()};
  // The pixels the software device would cover (it truncates), so a copy made at this size
  // lands exactly where a scaled blit would have; the graphics device covers the same ones.
  const SDL_Rect dst{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                     static_cast<int>(dest.h)};
  // A rectangle that passed the first check can still truncate to nothing: a width of 0.9 becomes
  // 0.
  if (dst.w <= 0 || dst.h <= 0) return;
  const std::uint32_t rgb = Rgb(tint);
  if (recorder_ != nullptr) {
    PaintCall call{.kind = PaintCall::Kind::Picture,
                   .rgb = rgb,
                   .alpha = alpha,
                   .texture = &texture,
                   .source = source,
                   .flipX = flip_x,
                   .flipY = flip_y,
                   .dest = {dst.x, dst.y, dst.w, dst.h}};
    Record(call);
  }
  if (!software_) {
    // The picture may lie inside a larger shared texture, so the source rectangle is moved by the
    // place it was given there.
    const TextureCache::Placed placed = textures_->Find(texture);
    if (placed.texture == nullptr) return;
    source.x += placed.x;
    source.y += placed.y;
    DeviceQuad(placed.texture, placed.width, placed.height, source, FromSdl(dst), rgb, alpha,
               flip_x, flip_y);
    return;
  }
  // With no scaling, mirroring or colour to apply, the uploaded texture is blitted as it is, and
  // no copy is made for it. Alpha does not matter here, since the blit applies it on both paths.
  if (dst.w == source.w && dst.h == source.h && !flip_x && !flip_y && rgb == 0xFFFFFFu) {
    SDL_Texture* device_copy = textures_->Get(texture);
    if (device_copy == nullptr) return;
    Tint(device_copy, rgb, alpha);
    const SDL_Rect src{source.x, source.y, source.w, source.h};
    CountBlended(dst);
    SDL_RenderCopy(device_, device_copy, &src, &dst);
    return;
  }
  const ScaledTextureCache::Copy scaled =
      scaled_->Get(texture, source, dst.w, dst.h, flip_x, flip_y, rgb);
  if (scaled.texture == nullptr) return;
  // The copy was asked for in its tint colour, so it is drawn with white; tinting again would
  // multiply the colour twice. Alpha is not part of the copy and is applied here.
  Tint(scaled.texture, 0xFFFFFFu, alpha);
  // Only the copy's ink: its transparent margins would change nothing.
  const SDL_Rect ink{dst.x + scaled.ink.x, dst.y + scaled.ink.y, scaled.ink.w, scaled.ink.h};
  CountBlended(ink);
  SDL_RenderCopy(device_, scaled.texture, nullptr, &ink);
}

// DrawText and TextBounds both place their lines through this, so the bounds follow the drawing.
// Gives null for empty text or a font that cannot be opened, and leaves `placed` untouched then.
// The result points at what the layout cache returned, so it is for use at once, not for keeping.
const TextLayoutCache::Layout* Painter::LayOut(std::string_view utf8, const ScreenRect& box,
                                               const TextStyle& style, Placed& placed) {
  if (utf8.empty()) return nullptr;
  TTF_Font* font = fonts_->Get(style.size);
  if (font == nullptr) return nullptr;
  const TextLayoutCache::Layout& layout =
      layouts_->Lines(utf8, style.size, style.wrap ? box.w : 0.0f, WidthIn(font));
  placed.line_height = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  // Three lines of 20 in a box 100 high start 20 down for Middle and 40 down for Bottom. Text
  // taller than its box makes the difference negative and starts above it.
  const float total = placed.line_height * static_cast<float>(layout.lines.size());
  placed.x = box.x;
  placed.y = box.y;
  if (style.vertical == VerticalAlign::Middle) placed.y += (box.h - total) * 0.5f;
  if (style.vertical == VerticalAlign::Bottom) placed.y += box.h - total;
  return &layout;
}

void Painter::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
  const std::uint8_t alpha = ColorByte(style.color.a);
  if (alpha == 0 || clip().Empty()) return;
  Placed placed;
  const TextLayoutCache::Layout* layout = LayOut(utf8, box, style, placed);
  if (layout == nullptr) return;
  // LayOut returned a layout, so the font opened at this size and can be dereferenced below.
  TTF_Font* font = fonts_->Get(style.size);
  const std::uint32_t rgb = Rgb(style.color);
  const std::uint8_t shadow_alpha = ColorByte(style.shadowColor.a);
  // Opaque letters hide the shadow beneath them, so they and their shadow make one picture;
  // translucent letters let it show through and are drawn over it.
  const bool composed = shadow_alpha > 0 && alpha == 255;
  const Vec2 offset = style.shadowOffset;
  float y = placed.y;
  for (std::size_t i = 0; i < layout->lines.size(); ++i) {
    const std::string& text = layout->lines[i];
    const float x = placed.x + AlignedIn(box.w, layout->widths[i], style.horizontal);
    // The shadow goes first so the letters land on top. Each line draws its shadow just before its
    // own letters, so a later line's shadow can fall on an earlier line.
    if (shadow_alpha > 0 && !composed) {
      DrawLine(text, style.size, *font, Rgb(style.shadowColor), shadow_alpha, {},
               {x + offset.x, y + offset.y});
    }
    TextCache::Shadow shadow;
    if (composed) {
      // The shadow lands where it would on its own, in whole pixels from the letters.
      shadow.argb = (static_cast<std::uint32_t>(shadow_alpha) << 24) | Rgb(style.shadowColor);
      // The difference of the rounded places, not the rounded offset: letters at 10.4 with an
      // offset of 0.3 land on 10 and the shadow on 11, so dx is 1, while rounding 0.3 would give
      // 0.
      shadow.dx = static_cast<int>(std::round(x + offset.x) - std::round(x));
      shadow.dy = static_cast<int>(std::round(y + offset.y) - std::round(y));
    }
    DrawLine(text, style.size, *font, rgb, alpha, shadow, {x, y});
    // Stays fractional and is rounded per line when drawn, so rounding errors do not add up down
    // the text.
    y += placed.line_height;
  }
}

void Painter::DrawLine(const std::string& text, int size, TTF_Font& font, std::uint32_t rgb,
                       std::uint8_t alpha, TextCache::Shadow shadow, Vec2 at) {
  // A software device keeps the line in its colour; a graphics device tints a white one, but
  // not one whose shadow has a colour of its own.
  const bool baked = software_ || shadow.argb != 0;
  const TextCache::Line line = text_cache_->Get(text, size, font, baked ? rgb : 0xFFFFFFu, shadow);
  if (line.width <= 0) return;
  // Whole pixels keep the glyphs crisp.
  const SDL_Rect dst{static_cast<int>(std::round(at.x)) + line.ink.x,
                     static_cast<int>(std::round(at.y)) + line.ink.y, line.ink.w, line.ink.h};
  if (recorder_ != nullptr) {
    // Told as the lines they stand for, each over its whole box: a shadow composed beneath
    // the letters as the shadow's line and then the letters' own.
    const int x = static_cast<int>(std::round(at.x));
    const int y = static_cast<int>(std::round(at.y));
    PaintCall call{.kind = PaintCall::Kind::TextLine,
                   .rgb = rgb,
                   .alpha = alpha,
                   .dest = {x, y, line.width, line.height},
                   .text = text,
                   .size = size};
    if (shadow.argb != 0) {
      // Copied before either is recorded, so both share text, size and box. The shadow's entry
      // takes its own colour and alpha and is moved by the whole-pixel offset.
      PaintCall below = call;
      below.rgb = shadow.argb & 0xFFFFFFu;
      below.alpha = static_cast<std::uint8_t>(shadow.argb >> 24);
      below.dest.x += shadow.dx;
      below.dest.y += shadow.dy;
      Record(below);
    }
    Record(call);
  }
  // A line can have a width and yet no texture. The recorder has been told of it by then, but
  // nothing is drawn.
  if (line.texture == nullptr) return;
  if (batch_ != nullptr) {
    // A baked line already has its colours and is drawn with white; a white one takes its colour
    // from the quad, so one cached line can serve many colours.
    DeviceQuad(line.texture, line.textureWidth, line.textureHeight, line.source, FromSdl(dst),
               baked ? 0xFFFFFFu : rgb, alpha, false, false);
    return;
  }
  Tint(line.texture, baked ? 0xFFFFFFu : rgb, alpha);
  CountBlended(dst);
  SDL_RenderCopy(device_, line.texture, nullptr, &dst);
}

ScreenRect Painter::TextBounds(std::string_view utf8, const ScreenRect& box,
                               const TextStyle& style) {
  Placed placed;
  const TextLayoutCache::Layout* layout = LayOut(utf8, box, style, placed);
  if (layout == nullptr || layout->lines.empty()) return {};
  TTF_Font* font = fonts_->Get(style.size);
  float left = box.x;
  float right = box.x;
  // For centred text, a box at 0 that is 100 wide with a widest line of 40 gives 30 to 70; shorter
  // lines fall inside that.
  const float widest = layout->widest;
  // Lines are placed by their own widths; the widest line bounds them all.
  if (style.horizontal == HorizontalAlign::Left) right = box.x + widest;
  if (style.horizontal == HorizontalAlign::Center) {
    left = box.x + (box.w - widest) * 0.5f;
    right = left + widest;
  }
  if (style.horizontal == HorizontalAlign::Right) {
    left = box.right() - widest;
    right = box.right();
  }
  // The last line counts with the font's full height rather than the line step, because tight
  // spacing would otherwise cut off its lower part.
  const float height = static_cast<float>(TTF_FontHeight(font));
  const float bottom =
      placed.y + placed.line_height * static_cast<float>(layout->lines.size() - 1) + height;
  // A pixel to spare on every side for the rounding to whole pixels.
  const float top = std::min(placed.y, bottom - height);
  const ScreenRect letters{left - 1, top - 1, right - left + 2,
                           std::max(bottom, placed.y) - top + 2};
  if (ColorByte(style.shadowColor.a) == 0) return letters;
  const Vec2 d = style.shadowOffset;
  // Widens the rectangle to hold both letters and shadow. Letters from 10 to 50 with a shadow
  // offset of -3 give x0 = 7 and a width of 43, which still ends at 50.
  const float x0 = std::min(letters.x, letters.x + d.x);
  const float y0 = std::min(letters.y, letters.y + d.y);
  return {x0, y0, letters.w + std::fabs(d.x), letters.h + std::fabs(d.y)};
}

Vec2 Painter::MeasureText(std::string_view utf8, int size, float wrap_width, float line_spacing) {
  TTF_Font* font = fonts_->Get(size);
  if (font == nullptr || utf8.empty()) return {};
  const TextLayoutCache::Layout& layout = layouts_->Lines(utf8, size, wrap_width, WidthIn(font));
  // The same line step as in LayOut, last line included, so the height matches what vertical
  // alignment uses.
  const float line_height = static_cast<float>(TTF_FontLineSkip(font)) * line_spacing;
  return {layout.widest, line_height * static_cast<float>(layout.lines.size())};
}

void Painter::PushClip(const ScreenRect& rect) {
  // Stores the part shared with the clip in force, so the top of the stack is already the common
  // part of them all and popping restores the previous one without recomputing.
  clips_.push_back(clip().Intersect(rect));
  ApplyClip();
}

void Painter::PopClip() {
  // A pop without a push is ignored, and the clip stays the whole frame.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

ScreenRect Painter::clip() const {
  if (!clips_.empty()) return clips_.back();
  return {0, 0, screen_.x, screen_.y};
}

void Painter::ApplyClip() {
  if (clips_.empty()) {
    if (batch_ != nullptr) {
      batch_->SetClip(nullptr);
    } else if (device_clipped_) {
      SDL_RenderSetClipRect(device_, nullptr);
    }
    device_clipped_ = false;
    return;
  }
  // Pixels whose centres lie inside the clip rectangle are drawn.
  const ScreenRect& c = clips_.back();
  // The edges are rounded, not the width, so clips that share an edge meet without gap or overlap.
  // From 10.4 to 20.6 becomes 10 to 21, 11 wide, though the width itself is 10.2.
  const int left = static_cast<int>(std::lround(c.x));
  const int top = static_cast<int>(std::lround(c.y));
  const SDL_Rect r{left, top, std::max(0, static_cast<int>(std::lround(c.right())) - left),
                   std::max(0, static_cast<int>(std::lround(c.bottom())) - top)};
  if (device_clipped_ && r.x == device_clip_.x && r.y == device_clip_.y && r.w == device_clip_.w &&
      r.h == device_clip_.h) {
    return;
  }
  device_clipped_ = true;
  device_clip_ = {r.x, r.y, r.w, r.h};
  if (batch_ == nullptr) {
    SDL_RenderSetClipRect(device_, &r);
    return;
  }
  // A clip that leaves the whole frame draws as none, and does not part the rectangles drawn
  // under it from those drawn without.
  const bool whole = r.x <= 0 && r.y <= 0 && static_cast<float>(r.x + r.w) >= screen_.x &&
                     static_cast<float>(r.y + r.h) >= screen_.y;
  // device_clip_ keeps the rectangle even when the batch is told of none, because the comparison
  // above and the recorder go by it.
  batch_->SetClip(whole ? nullptr : &device_clip_);
}

void Painter::BeginFrame() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(device_, &w, &h);
  screen_ = {static_cast<float>(w), static_cast<float>(h)};
  // Clips left pushed are dropped, so a missing PopClip does not reach into this frame.
  clips_.clear();
  // Quads still waiting belong under the clip they were drawn with, so they go out before the
  // device's clip is reset.
  if (batch_ != nullptr) batch_->Flush();
  // Whatever the device was left with, the frame starts unclipped.
  SDL_RenderSetClipRect(device_, nullptr);
  device_clipped_ = false;
  if (batch_ != nullptr) {
    // The clip was just changed on the device directly, so the batch must drop what it remembers
    // of the device's state before it is given a clip.
    batch_->ForgetDevice();
    batch_->SetClip(nullptr);
  }
}

void Painter::EndFrame() {
  clips_.clear();
  ApplyClip();
  // Everything is handed to the device before the caches may give back their places.
  if (batch_ != nullptr) batch_->Flush();
  text_cache_->EndFrame();
  layouts_->EndFrame();
  scaled_->EndFrame();
}

}  // namespace engine
