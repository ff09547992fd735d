// Small pictures and lines of text packed into a few large textures on a graphics device (its
// pages), so that pictures drawn one after another mostly come from one texture and the
// painter can hand them to the device in one call. A picture is copied into a free rectangle
// of a page (only its own pixels travel to the device) with its edge pixels repeated once
// around it, so a picture drawn scaled blends at its edges with its own pixels, as a texture
// of its own would, and never with a neighbour's. A page whose pictures have all been given
// back is used again from the start; once the pages allowed are full, a picture that finds no
// room gets none (its caller gives it a texture of its own).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/ShelfPacker.hpp"
#include "engine/render/Sprite.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureAtlas {
 public:
  struct Region {
    SDL_Texture* texture = nullptr;  // the page
    int page = -1;
    PixelRect rect;           // the picture's own pixels in the page
    std::uint64_t bytes = 0;  // sent to the device for it, its repeated edge included
  };

  // Pages of `page_side` pixels square (less if the device takes no textures so large), at most
  // `max_pages` of them.
  TextureAtlas(SDL_Renderer& device, int page_side = kPageSide, int max_pages = kMaxPages);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Copies `pixels` (any format SDL converts) into a page; none when no page has room or the
  // picture is larger than `largest()` on a side.
  std::optional<Region> Put(SDL_Surface& pixels);
  // Gives back a region Put handed out; its place is free for the next picture.
  void Release(const Region& region);

  int pageSide() const { return side_; }
  // The longest side of a picture a page takes.
  int largest() const { return side_ - 2 * kBorder; }
  std::size_t pages() const { return pages_.size(); }
  // Pictures on the page now.
  std::size_t pictures(int page) const;
  // Bytes of pixels copied to the device, and pages made so far.
  std::uint64_t bytesUploaded() const { return bytes_uploaded_; }

  static constexpr int kPageSide = 2048;
  static constexpr int kMaxPages = 4;
  // The repeated edge around each picture.
  static constexpr int kBorder = 1;

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    ShelfPacker packer;
  };
  bool AddPage();
  void Upload(Page& page, const PixelRect& place, SDL_Surface& argb);

  SDL_Renderer* device_;
  int side_;
  int max_pages_;
  std::vector<Page> pages_;
  std::uint64_t bytes_uploaded_ = 0;
};

}  // namespace engine
