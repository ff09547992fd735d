/*
 * Turns picture files and "sprite" entries into catalogue assets. RegisterDrawingContent hands the
 * loaders to ContentTypes; a picture file then adds a texture and a sprite over all of it, and a
 * sprite entry looks up such a texture by name and adds a sprite over part of it. The texture has
 * to be in the catalogue before an entry that uses it. Failures come back as a LoadResult naming
 * the file, the asset and the field.
 */
#include "engine/render/DrawingAssets.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/JsonFieldReader.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

namespace {

LoadResult LoadPicture(const std::filesystem::path& file, const std::string& name,
                       Catalogue& catalogue, float svg_scale) {
  TextureResult loaded = Texture::Load(file.string(), svg_scale);
  if (!loaded) return LoadResult::Fail(file.string(), name, "", loaded.status.error());
  // Named before the sprite and the assets are made, as TextureAsset takes its name from the
  // texture.
  loaded.texture->SetName(name);
  const auto sprite = Sprite::WholeTexture(loaded.texture, kDefaultPixelsPerUnit);
  catalogue.Add(std::make_unique<TextureAsset>(loaded.texture));
  catalogue.Add(std::make_unique<SpriteAsset>(*sprite));
  return {};
}

// Needs exactly `count` numbers. On failure `out` may be partly filled, so callers return without
// using it.
bool ReadNumbers(const nlohmann::json& value, std::size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!JsonFloat(value[i], out[i])) return false;
  }
  return true;
}

LoadResult LoadSpriteEntry(const nlohmann::json& entry, const std::filesystem::path& file,
                           Catalogue& catalogue) {
  const std::string where = file.string();
  auto fail = [&](const std::string& name, const std::string& field, const std::string& why) {
    return LoadResult::Fail(where, name, field, why);
  };
  if (!entry.contains("name") || !entry["name"].is_string()) {
    return fail("", "name", "a sprite needs a name");
  }
  const std::string name = entry["name"].get<std::string>();
  if (!entry.contains("texture") || !entry["texture"].is_string()) {
    return fail(name, "texture", "a sprite needs the name of its texture");
  }
  const std::string texture_name = entry["texture"].get<std::string>();
  const auto* texture_asset = catalogue.Find<TextureAsset>(texture_name);
  if (texture_asset == nullptr) {
    return fail(name, "texture", "no texture \"" + texture_name + "\" listed before the sprite");
  }
  const std::shared_ptr<Texture>& texture = texture_asset->texture();
  const float scale = texture->scale();

  // In the texture's own pixels, unlike the entry's "rect", which is in source pixels and is
  // multiplied by the scale.
  PixelRect rect{0, 0, texture->width(), texture->height()};
  if (entry.contains("rect")) {
    float r[4];
    if (!ReadNumbers(entry["rect"], 4, r)) return fail(name, "rect", "expected [x, y, w, h]");
    // With a scale of 2, [0, 0, 200, 80] becomes 400 by 160 pixels.
    rect = {
        static_cast<int>(std::lround(r[0] * scale)), static_cast<int>(std::lround(r[1] * scale)),
        static_cast<int>(std::lround(r[2] * scale)), static_cast<int>(std::lround(r[3] * scale))};
    // Tested after scaling and rounding, against the real texture size; an empty rectangle is
    // refused too.
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 ||
        rect.x + rect.w > texture->width() || rect.y + rect.h > texture->height()) {
      return fail(name, "rect", "the rectangle is not inside the texture");
    }
  }
  float pixels_per_unit = kDefaultPixelsPerUnit;
  if (entry.contains("pixelsPerUnit")) {
    const nlohmann::json& ppu = entry["pixelsPerUnit"];
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!JsonFloat(ppu, pixels_per_unit) || !(pixels_per_unit > 0)) {
      return fail(name, "pixelsPerUnit", "expected a number above 0");
    }
  }
  Vec2 pivot{0.5f, 0.5f};
  if (entry.contains("pivot")) {
    float p[2];
    if (!ReadNumbers(entry["pivot"], 2, p)) return fail(name, "pivot", "expected [x, y]");
    pivot = {p[0], p[1]};
  }
  // The density is scaled like the rectangle, so the size in plot units stays the same: at scale
  // 2, 400 pixels at 200 per unit give 2 units, just as 200 at 100 do.
  catalogue.Add(
      std::make_unique<SpriteAsset>(Sprite(name, texture, rect, pixels_per_unit * scale, pivot)));
  return {};
}

}  // namespace

void RegisterDrawingContent(ContentTypes& types, float svg_scale) {
  types.RegisterComponent<SpriteRenderer>();
  types.RegisterComponent<Camera>();
  types.RegisterFileLoader(".svg", [svg_scale](const std::filesystem::path& file,
                                               const std::string& name, Catalogue& catalogue) {
    return LoadPicture(file, name, catalogue, svg_scale);
  });
  types.RegisterFileLoader(
      ".png", [](const std::filesystem::path& file, const std::string& name, Catalogue& catalogue) {
        // A PNG already has fixed pixels, so svg_scale does not apply to it.
        return LoadPicture(file, name, catalogue, 1.0f);
      });
  types.RegisterEntryLoader(
      "sprite", [](const nlohmann::json& entry, const std::filesystem::path& file,
                   Catalogue& catalogue) { return LoadSpriteEntry(entry, file, catalogue); });
}

}  // namespace engine
