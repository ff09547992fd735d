/*
 * Put packs pictures onto shared page textures, each paired with a ShelfPacker that tracks its
 * free room. It tries the pages in order, adds one when none has room, converts the picture to the
 * page's format and has Upload write it with a border of repeated edge pixels. The packer's places
 * include that border while the Region handed out does not, so Put and Release must convert
 * between them in the same way. The atlas owns the page textures, and its destructor ends the use
 * of every Region.
 */
#include "engine/render/TextureAtlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// The device's own 32-bit format with alpha, as SDL_CreateTextureFromSurface would pick, so
// uploads need no conversion on the device's side.
Uint32 PageFormat(SDL_Renderer& device) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(&device, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      const Uint32 format = info.texture_formats[i];
      // FOURCC formats (the YUV kinds, for instance) are ruled out first, as they have no plain
      // 32-bit pixels to write.
      if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format) &&
          SDL_BYTESPERPIXEL(format) == 4) {
        return format;
      }
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

int PageSide(SDL_Renderer& device, int wanted) {
  SDL_RendererInfo info{};
  int side = wanted;
  if (SDL_GetRendererInfo(&device, &info) == 0) {
    // A limit of 0 means the device states none.
    if (info.max_texture_width > 0) side = std::min(side, info.max_texture_width);
    if (info.max_texture_height > 0) side = std::min(side, info.max_texture_height);
  }
  // The floor leaves 2 * kBorder of a page's side for a picture between its borders, however small
  // the side asked for.
  return std::max(side, 4 * TextureAtlas::kBorder);
}

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer& device, int page_side, int max_pages)
    : device_(&device), side_(PageSide(device, page_side)), max_pages_(std::max(1, max_pages)) {}

TextureAtlas::~TextureAtlas() {
  for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

std::size_t TextureAtlas::pictures(int page) const {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
  return pages_[static_cast<std::size_t>(page)].packer.used();
}

bool TextureAtlas::AddPage() {
  if (static_cast<int>(pages_.size()) >= max_pages_) return false;
  SDL_Texture* texture =
      SDL_CreateTexture(device_, PageFormat(*device_), SDL_TEXTUREACCESS_STATIC, side_, side_);
  if (texture == nullptr) {
    // Later calls then stop at the check above rather than ask the device again.
    max_pages_ = static_cast<int>(pages_.size());  // the device has no room for more
    return false;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Pictures drawn at other sizes than their own are filtered, as their own textures would be;
  // lines of text are drawn pixel for pixel, where filtering changes nothing.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  pages_.push_back({texture, ShelfPacker(side_, side_)});
  return true;
}

std::optional<TextureAtlas::Region> TextureAtlas::Put(SDL_Surface& pixels) {
  const int w = pixels.w;
  const int h = pixels.h;
  // Turned away before the loop, which would otherwise add page after page in search of room that
  // no page can offer.
  if (w <= 0 || h <= 0 || w > largest() || h > largest()) return std::nullopt;
  for (std::size_t i = 0;; ++i) {
    // The loop ends here when no page has room and none can be added.
    if (i == pages_.size() && !AddPage()) return std::nullopt;
    Page& page = pages_[i];
    const std::optional<PixelRect> place = page.packer.Put(w + 2 * kBorder, h + 2 * kBorder);
    if (!place) continue;
    SDL_Texture* texture = page.texture;
    Uint32 format = 0;
    // Asked of the page itself, since SDL_UpdateTexture expects pixels in the texture's own
    // format.
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(&pixels, format, 0);
    if (converted == nullptr) {
      // No Region will be handed out for this place, so it must be freed here or its room would be
      // lost.
      page.packer.Free(*place);
      return std::nullopt;
    }
    Upload(page, *place, *converted);
    SDL_FreeSurface(converted);
    // The rectangle is the picture alone, but the bytes count the whole place. With a border of 1,
    // a 30 × 10 picture takes 32 × 12 pixels, or 1536 bytes.
    return Region{texture,
                  static_cast<int>(i),
                  {place->x + kBorder, place->y + kBorder, w, h},
                  static_cast<std::uint64_t>(place->w) * place->h * sizeof(Uint32)};
  }
}

// Linear filtering can read just past a picture's edge; the border makes it find the same colour
// there rather than a neighbour's pixels.
void TextureAtlas::Upload(Page& page, const PixelRect& place, SDL_Surface& picture) {
  // The picture inside a border of its own edge pixels (corners included).
  const int w = picture.w;
  const int h = picture.h;
  std::vector<Uint32> padded(static_cast<std::size_t>(place.w) * place.h);
  // SDL wants a surface locked before its pixels are read directly, as some kinds have none to
  // read until then.
  SDL_LockSurface(&picture);
  for (int y = 0; y < place.h; ++y) {
    // Border rows repeat the nearest picture row: with a border of 1 and a height of 10, row 0
    // reads from 0 and row 11 from 9. The corners follow from this, since the side pixels come
    // from the same row.
    const int from_y = std::clamp(y - kBorder, 0, h - 1);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) +
                                                      from_y * picture.pitch);
    Uint32* out = padded.data() + static_cast<std::size_t>(y) * place.w;
    for (int x = 0; x < kBorder; ++x) {
      out[x] = row[0];
      out[place.w - 1 - x] = row[w - 1];
    }
    std::memcpy(out + kBorder, row, static_cast<std::size_t>(w) * sizeof(Uint32));
  }
  SDL_UnlockSurface(&picture);
  const SDL_Rect rect{place.x, place.y, place.w, place.h};
  // The pitch is that of `padded`, whose rows lie end to end, not that of the picture.
  SDL_UpdateTexture(page.texture, &rect, padded.data(), place.w * static_cast<int>(sizeof(Uint32)));
  bytes_uploaded_ += padded.size() * sizeof(Uint32);
}

void TextureAtlas::Release(const Region& region) {
  if (region.page < 0 || region.page >= static_cast<int>(pages_.size())) return;
  Page& page = pages_[static_cast<std::size_t>(region.page)];
  // Adds the border back to get the place the packer gave out. The region must be one from Put and
  // released once, since its room may go to another picture afterwards.
  page.packer.Free({region.rect.x - kBorder, region.rect.y - kBorder, region.rect.w + 2 * kBorder,
                    region.rect.h + 2 * kBorder});
}

}  // namespace engine
