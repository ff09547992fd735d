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
         a.vertical == b.vertical && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
         a.shadowColor == b.shadowColor && a.shadowOffset == b.shadowOffset;
}

// The pixels a clip lets through, as the painter applies it (pixel centres inside it).
ScreenRect ClipPixels(const ScreenRect& clip) {
  const float left = std::round(clip.x);
  const float top = std::round(clip.y);
  return {left, top, std::max(0.0f, std::round(clip.right()) - left),
          std::max(0.0f, std::round(clip.bottom()) - top)};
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

namespace {

// The whole pixels along one axis that a rectangle from `at` of `length` may touch and surely
// covers on either device: a picture is drawn over its truncated rectangle by both; for a fill
// the software device truncates the rectangle too, and a graphics device fills the pixels whose
// centres lie inside it.
struct Span {
  float may_from, may_to, sure_from, sure_to;
};

Span PictureSpan(float at, float length) {
  const float from = std::trunc(at);
  const float to = from + std::trunc(length);
  return {from, to, from, to};
}

Span FillSpan(float at, float length) {
  const Span soft = PictureSpan(at, length);
  const float from = std::ceil(at - 0.5f);
  const float to = std::ceil(at + length - 0.5f);
  return {std::min(soft.may_from, from), std::max(soft.may_to, to), std::max(soft.sure_from, from),
          std::min(soft.sure_to, to)};
}

ScreenRect Between(float x0, float x1, float y0, float y1) {
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void Add(OpaqueParts& parts, const ScreenRect& part) {
  if (!part.Empty()) parts.parts[parts.count++] = part;
}

}  // namespace

ScreenRect MayDraw(const UiDrawCommand& command, Painter& painter) {
  const ScreenRect clip = ClipPixels(command.clip);
  if (clip.Empty()) return {};
  if (command.text) {
    if (ColorByte(command.style.color.a) == 0 || command.style.size <= 0) return {};
    return painter.TextBounds(command.utf8, command.rect, command.style).Intersect(clip);
  }
  if (ColorByte(command.color.a) == 0 || command.rect.Empty()) return {};
  if (command.sprite != nullptr && command.sprite->texture() == nullptr) return {};
  const ScreenRect& r = command.rect;
  const auto span = command.sprite != nullptr ? PictureSpan : FillSpan;
  const Span x = span(r.x, r.w);
  const Span y = span(r.y, r.h);
  return Between(x.may_from, x.may_to, y.may_from, y.may_to).Intersect(clip);
}

OpaqueParts SurelyOpaque(const UiDrawCommand& command) {
  OpaqueParts parts;
  if (command.text || ColorByte(command.color.a) != 255) return parts;
  const ScreenRect& r = command.rect;
  const ScreenRect clip = ClipPixels(command.clip);
  if (command.sprite == nullptr) {
    const Span x = FillSpan(r.x, r.w);
    const Span y = FillSpan(r.y, r.h);
    Add(parts, Between(x.sure_from, x.sure_to, y.sure_from, y.sure_to).Intersect(clip));
    return parts;
  }
  const Texture* texture = command.sprite->texture().get();
  if (texture == nullptr) return parts;
  PixelRect source = command.sprite->rect();
  if (source.w <= 0 || source.h <= 0) source = {0, 0, texture->width(), texture->height()};
  // The picture's own pixels are spread over the truncated rectangle; scaling blends each
  // screen pixel with source pixels up to one away, so an opaque band is trusted only a source
  // pixel inside its edges, and a screen pixel more for the rounding.
  const Span x = PictureSpan(r.x, r.w);
  const Span y = PictureSpan(r.y, r.h);
  const float sx = (x.may_to - x.may_from) / static_cast<float>(source.w);
  const float sy = (y.may_to - y.may_from) / static_cast<float>(source.h);
  const Texture::OpaqueBands bands = texture->OpaqueIn(source);
  for (const PixelRect& band : {bands.wide, bands.tall}) {
    if (band.w <= 0 || band.h <= 0) continue;
    // A band reaching the edge of the texture covers the picture to its edge: nothing lies
    // beyond it to blend with (a picture cut from a larger texture may blend with its
    // neighbour there).
    const bool at_left = band.x == 0;
    const bool at_top = band.y == 0;
    const bool at_right = band.x + band.w == texture->width();
    const bool at_bottom = band.y + band.h == texture->height();
    const float x0 = at_left ? x.may_from : x.may_from + (band.x - source.x) * sx + sx + 1;
    const float y0 = at_top ? y.may_from : y.may_from + (band.y - source.y) * sy + sy + 1;
    const float x1 = at_right ? x.may_to : x.may_from + (band.x + band.w - source.x) * sx - sx - 1;
    const float y1 = at_bottom ? y.may_to : y.may_from + (band.y + band.h - source.y) * sy - sy - 1;
    Add(parts,
        Between(std::ceil(x0), std::floor(x1), std::ceil(y0), std::floor(y1)).Intersect(clip));
  }
  return parts;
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
    const OpaqueParts parts = SurelyOpaque(command);
    for (int p = 0; p < parts.count; ++p) {
      const ScreenRect sure = parts.parts[p].Intersect(whole);
      if (sure.Empty()) continue;
      if (opaque.size() < kMostOccluders) {
        opaque.push_back(sure);
        continue;
      }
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
