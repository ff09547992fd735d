#include "engine/render/Painter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ColorBytes.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/ScaledTextureCache.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

namespace {

SDL_FRect ToSdl(const ScreenRect& r) {
  return {r.x, r.y, r.w, r.h};
}

void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b));
  SDL_SetTextureAlphaMod(texture, ColorByte(color.a));
}

TextWidth WidthIn(TTF_Font* font) {
  return [font](std::string_view piece) {
    int w = 0;
    TTF_SizeUTF8(font, std::string(piece).c_str(), &w, nullptr);
    return static_cast<float>(w);
  };
}

}  // namespace

Painter::Painter(SDL_Renderer& device, TextureCache& textures, FontCache& fonts)
    : device_(&device),
      textures_(&textures),
      fonts_(&fonts),
      text_cache_(std::make_unique<TextCache>(device)),
      scaled_(std::make_unique<ScaledTextureCache>(device)) {}

Painter::~Painter() = default;

Vec2 Painter::screenSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(device_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Painter::FillRect(const ScreenRect& rect, Color color) {
  if (rect.Empty() || clip().Empty()) return;
  SDL_SetRenderDrawBlendMode(device_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(device_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                         ColorByte(color.a));
  const SDL_FRect r = ToSdl(rect);
  SDL_RenderFillRectF(device_, &r);
}

void Painter::DrawRect(const ScreenRect& rect, Color color, float thickness) {
  const float t = std::min({thickness, rect.w * 0.5f, rect.h * 0.5f});
  if (t <= 0) return;
  FillRect({rect.x, rect.y, rect.w, t}, color);
  FillRect({rect.x, rect.bottom() - t, rect.w, t}, color);
  FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect({rect.right() - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void Painter::DrawSprite(const Sprite& sprite, const ScreenRect& dest, Color tint,
                         bool preserve_aspect, bool flip_x) {
  if (sprite.texture() == nullptr) return;
  ScreenRect target = dest;
  const PixelRect source = sprite.rect();
  if (preserve_aspect && source.w > 0 && source.h > 0) {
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
  if (dest.Empty() || tint.a <= 0 || clip().Empty()) return;
  if (source.w <= 0 || source.h <= 0) source = {0, 0, texture.width(), texture.height()};
  // The pixels the software device would cover (it truncates), so a copy made at this size
  // lands exactly where a scaled blit would have.
  const SDL_Rect dst{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                     static_cast<int>(dest.h)};
  if (dst.w <= 0 || dst.h <= 0) return;
  if (dst.w == source.w && dst.h == source.h && !flip_x && !flip_y) {
    SDL_Texture* device_copy = textures_->Get(texture);
    if (device_copy == nullptr) return;
    Tint(device_copy, tint);
    const SDL_Rect src{source.x, source.y, source.w, source.h};
    SDL_RenderCopy(device_, device_copy, &src, &dst);
    return;
  }
  SDL_Texture* scaled = scaled_->Get(texture, source, dst.w, dst.h, flip_x, flip_y);
  if (scaled == nullptr) return;
  Tint(scaled, tint);
  SDL_RenderCopy(device_, scaled, nullptr, &dst);
}

void Painter::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) {
  if (utf8.empty() || style.color.a <= 0 || clip().Empty()) return;
  TTF_Font* font = fonts_->Get(style.size);
  if (font == nullptr) return;
  const TextWidth width_of = WidthIn(font);
  const std::vector<std::string> lines = BreakLines(utf8, style.wrap ? box.w : 0.0f, width_of);
  const float line_height = static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing;
  const float total = line_height * static_cast<float>(lines.size());
  float y = box.y;
  if (style.vertical == VerticalAlign::Middle) y += (box.h - total) * 0.5f;
  if (style.vertical == VerticalAlign::Bottom) y += box.h - total;
  for (const std::string& text : lines) {
    const TextCache::Line line = text_cache_->Get(text, style.size, *font);
    if (line.texture != nullptr) {
      const float w = static_cast<float>(line.width);
      float x = box.x;
      if (style.horizontal == HorizontalAlign::Center) x += (box.w - w) * 0.5f;
      if (style.horizontal == HorizontalAlign::Right) x += box.w - w;
      Tint(line.texture, style.color);
      // Whole pixels keep the glyphs crisp.
      const SDL_FRect dst{std::round(x), std::round(y), w, static_cast<float>(line.height)};
      SDL_RenderCopyF(device_, line.texture, nullptr, &dst);
    }
    y += line_height;
  }
}

Vec2 Painter::MeasureText(std::string_view utf8, int size, float wrap_width, float line_spacing) {
  TTF_Font* font = fonts_->Get(size);
  if (font == nullptr || utf8.empty()) return {};
  float widest = 0;
  const TextWidth width_of = WidthIn(font);
  const std::vector<std::string> lines = BreakLines(utf8, wrap_width, width_of);
  for (const std::string& line : lines) widest = std::max(widest, width_of(line));
  const float line_height = static_cast<float>(TTF_FontLineSkip(font)) * line_spacing;
  return {widest, line_height * static_cast<float>(lines.size())};
}

void Painter::PushClip(const ScreenRect& rect) {
  clips_.push_back(clip().Intersect(rect));
  ApplyClip();
}

void Painter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

ScreenRect Painter::clip() const {
  if (!clips_.empty()) return clips_.back();
  const Vec2 size = screenSize();
  return {0, 0, size.x, size.y};
}

void Painter::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(device_, nullptr);
    return;
  }
  // Pixels whose centres lie inside the clip rectangle are drawn.
  const ScreenRect& c = clips_.back();
  const int left = static_cast<int>(std::lround(c.x));
  const int top = static_cast<int>(std::lround(c.y));
  const SDL_Rect r{left, top, std::max(0, static_cast<int>(std::lround(c.right())) - left),
                   std::max(0, static_cast<int>(std::lround(c.bottom())) - top)};
  SDL_RenderSetClipRect(device_, &r);
}

void Painter::BeginFrame() {
  clips_.clear();
  ApplyClip();
}

void Painter::EndFrame() {
  clips_.clear();
  ApplyClip();
  text_cache_->EndFrame();
  scaled_->EndFrame();
}

}  // namespace engine
