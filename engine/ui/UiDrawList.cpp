#include "engine/ui/UiDrawList.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/ColorBytes.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

namespace {

// At most this many opaque rectangles are kept to hide what lies beneath them (the largest).
constexpr std::size_t kMostOccluders = 8;

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.size == b.size && a.color == b.color && a.horizontal == b.horizontal &&
         a.vertical == b.vertical && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

// The pixels a clip lets through, as the painter applies it (pixel centres inside it).
ScreenRect ClipPixels(const ScreenRect& clip) {
  const float left = std::round(clip.x);
  const float top = std::round(clip.y);
  return {left, top, std::max(0.0f, std::round(clip.right()) - left),
          std::max(0.0f, std::round(clip.bottom()) - top)};
}

ScreenRect Grow(const ScreenRect& r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

ScreenRect Shrink(const ScreenRect& r, float by) {
  if (r.w <= 2 * by || r.h <= 2 * by) return {};
  return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by};
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

float Area(const ScreenRect& r) {
  return r.w * r.h;
}

}  // namespace

bool operator==(const UiDrawCommand& a, const UiDrawCommand& b) {
  if (a.text != b.text || !(a.rect == b.rect) || !(a.clip == b.clip)) return false;
  if (a.text) return a.utf8 == b.utf8 && SameStyle(a.style, b.style);
  return a.sprite == b.sprite && a.color == b.color;
}

UiDrawCommand& UiDrawList::Next() {
  if (count_ == commands_.size()) commands_.emplace_back();
  return commands_[count_++];
}

void UiDrawList::DrawImage(const Sprite* sprite, const ScreenRect& rect, Color color,
                           const ScreenRect& clip) {
  UiDrawCommand& c = Next();
  c.text = false;
  c.sprite = sprite;
  c.utf8.clear();
  c.rect = rect;
  c.color = color;
  c.clip = clip;
  c.style = {};
}

void UiDrawList::DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style,
                          const ScreenRect& clip) {
  UiDrawCommand& c = Next();
  c.text = true;
  c.sprite = nullptr;
  c.utf8.assign(utf8);
  c.rect = box;
  c.color = style.color;
  c.clip = clip;
  c.style = style;
}

ScreenRect MayDraw(const UiDrawCommand& command, Painter& painter) {
  const ScreenRect clip = ClipPixels(command.clip);
  if (clip.Empty()) return {};
  if (command.text) {
    if (ColorByte(command.style.color.a) == 0 || command.style.size <= 0) return {};
    return painter.TextBounds(command.utf8, command.rect, command.style).Intersect(clip);
  }
  if (ColorByte(command.color.a) == 0 || command.rect.Empty()) return {};
  if (command.sprite != nullptr && command.sprite->texture() == nullptr) return {};
  // A pixel to spare on every side for how a device rounds the rectangle's edges.
  return Grow(command.rect, 1).Intersect(clip);
}

ScreenRect SurelyOpaque(const UiDrawCommand& command) {
  if (command.text || ColorByte(command.color.a) != 255) return {};
  const ScreenRect& r = command.rect;
  const ScreenRect clip = ClipPixels(command.clip);
  if (command.sprite == nullptr) {
    // The whole pixels both devices fill: the software one truncates the rectangle, a
    // graphics device fills the pixels whose centres lie inside it.
    const float left = std::ceil(r.x);
    const float top = std::ceil(r.y);
    const float right = std::min(std::floor(r.right()), std::trunc(r.x) + std::trunc(r.w));
    const float bottom = std::min(std::floor(r.bottom()), std::trunc(r.y) + std::trunc(r.h));
    if (right <= left || bottom <= top) return {};
    return ScreenRect{left, top, right - left, bottom - top}.Intersect(clip);
  }
  const Texture* texture = command.sprite->texture().get();
  if (texture == nullptr) return {};
  PixelRect source = command.sprite->rect();
  if (source.w <= 0 || source.h <= 0) source = {0, 0, texture->width(), texture->height()};
  const PixelRect inner = texture->OpaqueCore(source);
  if (inner.w <= 0 || inner.h <= 0) return {};
  const float sx = r.w / static_cast<float>(source.w);
  const float sy = r.h / static_cast<float>(source.h);
  const ScreenRect core{r.x + static_cast<float>(inner.x - source.x) * sx,
                        r.y + static_cast<float>(inner.y - source.y) * sy,
                        static_cast<float>(inner.w) * sx, static_cast<float>(inner.h) * sy};
  // Scaling blends each pixel with its neighbours up to a source pixel away; a pixel more for
  // how a device rounds the edges.
  return Shrink(core, std::max(sx, sy) + 1).Intersect(clip);
}

void VisibleCommands(const UiDrawList& list, Vec2 screen, Painter& painter,
                     std::vector<std::size_t>& visible, std::vector<ScreenRect>& opaque) {
  visible.clear();
  opaque.clear();
  const ScreenRect whole{0, 0, screen.x, screen.y};
  // From the top down: what lies wholly beneath an opaque command drawn later shows nothing.
  for (std::size_t i = list.size(); i-- > 0;) {
    const UiDrawCommand& command = list[i];
    const ScreenRect may = MayDraw(command, painter).Intersect(whole);
    if (may.Empty()) continue;
    if (std::any_of(opaque.begin(), opaque.end(),
                    [&](const ScreenRect& o) { return Inside(may, o); })) {
      continue;
    }
    visible.push_back(i);
    const ScreenRect sure = SurelyOpaque(command).Intersect(whole);
    if (sure.Empty()) continue;
    if (opaque.size() < kMostOccluders) {
      opaque.push_back(sure);
    } else {
      auto smallest = std::min_element(
          opaque.begin(), opaque.end(),
          [](const ScreenRect& a, const ScreenRect& b) { return Area(a) < Area(b); });
      if (Area(*smallest) < Area(sure)) *smallest = sure;
    }
  }
  std::reverse(visible.begin(), visible.end());
}

void Replay(const UiDrawCommand& command, Painter& painter) {
  painter.PushClip(command.clip);
  if (command.text) {
    painter.DrawText(command.utf8, command.rect, command.style);
  } else if (command.sprite != nullptr) {
    painter.DrawSprite(*command.sprite, command.rect, command.color);
  } else {
    painter.FillRect(command.rect, command.color);
  }
  painter.PopClip();
}

}  // namespace engine
