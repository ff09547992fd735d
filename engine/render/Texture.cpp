/*
 * Load opens a picture file, refuses an SVG whose size is missing or too large, rasterises or
 * decodes the rest and wraps the surface in a Texture. The constructor takes over that surface and
 * converts it to ARGB8888, which PixelAt and OpaqueIn rely on when they read pixels as 32-bit
 * words. OpaqueIn remembers its answer for each rectangle, so the pixels must not change after it
 * has been asked.
 */
#include "engine/render/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SdlError.hpp"
#include "engine/render/SvgSize.hpp"

namespace engine {

namespace {

// "11586 × 11586"
std::string SizeText(double width, double height) {
  // The cap keeps llround within its range when a document claims an absurd size.
  return std::to_string(std::llround(std::min(width, 1e15))) + " × " +
         std::to_string(std::llround(std::min(height, 1e15)));
}

// The size the SVG in `file` gives itself; `file` is back at its start after. Sets `problem`
// when its text can't be read.
std::optional<SvgSize> SvgSizeOf(SDL_RWops* file, std::string& problem) {
  const Sint64 size = SDL_RWsize(file);
  if (size < 0) {
    problem = "cannot read its size";
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  const bool read = SDL_RWread(file, text.data(), 1, text.size()) == text.size();
  // Rewound even after a short read, since the rasteriser reads the same handle from the start.
  SDL_RWseek(file, 0, RW_SEEK_SET);
  if (!read) {
    problem = "cannot read it";
    return std::nullopt;
  }
  return ReadSvgSize(text);
}

// Why an SVG of size `natural` can't be rasterised at `scale`; "" when it can.
std::string SvgSizeProblem(const std::optional<SvgSize>& natural, float scale) {
  if (!natural) return "the SVG gives no size (a width and a height, or a viewBox)";
  // A scale below 1 is judged as 1, so the document's own size must fit as well. A side of 6000
  // passes at scale 0.5, but at scale 2 it comes to 12000 and is refused.
  const double raster = std::max(1.0f, scale);
  const double longest = std::max(natural->width, natural->height) * raster;
  if (longest <= Texture::kMaxSide) return "";
  std::string problem = "the SVG is " + SizeText(natural->width, natural->height) + " px";
  if (raster != 1.0) {
    char scale_text[32];
    std::snprintf(scale_text, sizeof scale_text, "%g", raster);
    problem += ", " + SizeText(natural->width * raster, natural->height * raster) +
               " px rasterised at scale " + scale_text;
  }
  return problem + "; a picture may be at most " + std::to_string(Texture::kMaxSide) + " px a side";
}

// Frees `loaded` whether or not the conversion works, so the caller must not use it again. Null in
// gives null out.
SDL_Surface* ToArgb(SDL_Surface* loaded) {
  if (loaded == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

}  // namespace

void Texture::SurfaceDeleter::operator()(SDL_Surface* s) const {
  SDL_FreeSurface(s);
}

Texture::Texture(std::string name, SDL_Surface* surface, float scale)
    : name_(std::move(name)), surface_(ToArgb(surface)), scale_(scale > 0 ? scale : 1.0f) {
  if (surface_ == nullptr) {
    // Keep the invariant that a texture always has pixels: an empty one is 1 × 1 clear.
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  }
  SDL_SetSurfaceBlendMode(surface_.get(), SDL_BLENDMODE_BLEND);
}

Texture::~Texture() = default;

TextureResult Texture::Load(const std::string& path, float svg_scale) {
  // The name is the file name without folder or last extension: "ui/panel.big.svg" gives
  // "panel.big". A name whose only dot comes first, such as ".svg", is kept whole.
  std::string name = path;
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }

  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) return {nullptr, Status::Error(SdlError("cannot open " + path))};
  SDL_Surface* loaded = nullptr;
  float scale = 1.0f;
  std::optional<SvgSize> natural;
  // Goes by the file's contents, not its extension.
  if (IMG_isSVG(file)) {
    std::string problem;
    natural = SvgSizeOf(file, problem);
    if (problem.empty()) problem = SvgSizeProblem(natural, svg_scale);
    if (!problem.empty()) {
      SDL_RWclose(file);
      return {nullptr, Status::Error("cannot use picture " + path + ": " + problem)};
    }
  }
  // `natural` is set only for an SVG, so other pictures ignore `svg_scale` and keep scale 1.
  if (natural && svg_scale > 0 && svg_scale != 1.0f) {
    // Rasterised once, at the wanted size: the document's own size is the rasteriser's, which
    // rounds it up to whole pixels.
    const int natural_w =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(natural->width))));
    const int natural_h =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(natural->height))));
    const int w = std::max(1, static_cast<int>(std::lround(natural_w * svg_scale)));
    const int h = std::max(1, static_cast<int>(std::lround(natural_h * svg_scale)));
    // Taken from the rounded width rather than from `svg_scale`, so it matches the pixels really
    // made. A width of 10.2 counts as 11; at 1.5 that is 16.5, rounded to 17, and the scale is 17
    // / 11, about 1.545.
    scale = static_cast<float>(w) / static_cast<float>(natural_w);
    loaded = IMG_LoadSizedSVG_RW(file, w, h);
  } else {
    // The 0 leaves the file open, as the sized SVG loader does, so the one close below serves both
    // branches.
    loaded = IMG_Load_RW(file, 0);
  }
  SDL_RWclose(file);
  if (loaded == nullptr) return {nullptr, Status::Error(SdlError("cannot read picture " + path))};
  auto texture = std::make_shared<Texture>(std::move(name), loaded, scale);
  return {std::move(texture), Status::Ok()};
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height,
                                        std::uint32_t argb) {
  // Sides of zero or less become 1, so the surface has at least one pixel.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height),
                                                        32, SDL_PIXELFORMAT_ARGB8888);
  // `argb` can be written as a raw pixel because the surface has that same format.
  if (surface != nullptr) SDL_FillRect(surface, nullptr, argb);
  return std::make_shared<Texture>(std::move(name), surface);
}

int Texture::width() const {
  return surface_->w;
}

int Texture::height() const {
  return surface_->h;
}

std::uint32_t Texture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Rows are `pitch` bytes apart, which may be more than width × 4, so the step to a row is made
  // in bytes.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

Texture::OpaqueBands Texture::OpaqueIn(PixelRect source) const {
  // The key is the rectangle as asked for, before it is clipped to the picture.
  const auto key = std::make_tuple(source.x, source.y, source.w, source.h);
  if (auto it = opaque_.find(key); it != opaque_.end()) return it->second;
  const int left = std::max(0, source.x);
  const int top = std::max(0, source.y);
  // A rectangle wholly outside the picture ends up with no width or no height, and so with empty
  // bands.
  const int w = std::max(0, std::min(surface_->w, source.x + source.w) - left);
  const int h = std::max(0, std::min(surface_->h, source.y + source.h) - top);
  // Which whole rows and whole columns are opaque, in one pass over the pixels.
  std::vector<bool> row_opaque(h, true);
  std::vector<bool> column_opaque(w, true);
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                               (top + y) * surface_->pitch) +
        left;
    for (int x = 0; x < w; ++x) {
      // A single pixel short of full alpha rules out both its row and its column.
      if ((row[x] >> 24) == 0xFFu) continue;
      row_opaque[y] = false;
      column_opaque[x] = false;
    }
  }
  // The least even cut from both ends that leaves only opaque lines.
  const auto band = [](const std::vector<bool>& opaque) {
    const int n = static_cast<int>(opaque.size());
    int cut = 0;
    for (int i = 0; i < n; ++i) {
      if (!opaque[i]) cut = std::max(cut, std::min(i + 1, n - i));
    }
    // -1 when the two cuts meet and leave nothing, which also covers an empty list.
    return 2 * cut >= n ? -1 : cut;
  };
  OpaqueBands bands;
  // For a 100 × 40 panel whose only clear pixels are in its 8-pixel corners, `wide` is 100 × 24
  // and `tall` is 84 × 40.
  if (const int cut = band(row_opaque); cut >= 0) bands.wide = {left, top + cut, w, h - 2 * cut};
  if (const int cut = band(column_opaque); cut >= 0) bands.tall = {left + cut, top, w - 2 * cut, h};
  opaque_[key] = bands;
  return bands;
}

}  // namespace engine
