// Small components, a record and a texture kind for the catalogue and loader tests, and a
// scratch folder to write content files into.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/Catalogue.hpp"
#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/Record.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine::test {

enum class Stage { Seeds = 0, Sprout = 1, Mature = 2 };

}  // namespace engine::test

template <>
struct engine::EnumNames<engine::test::Stage> {
  static constexpr engine::EnumName kNames[] = {{"Seeds", 0}, {"Sprout", 1}, {"Mature", 2}};
  static std::span<const engine::EnumName> names() { return kNames; }
};

namespace engine::test {

struct Marker : ComponentOf<Marker> {
  static constexpr const char* kTypeName = "Marker";
  std::string label;
  int created = 0;
  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  void OnCreate() override { ++created; }
};

struct SeedRecord;

struct Crop : ComponentOf<Crop> {
  static constexpr const char* kTypeName = "Crop";
  bool ready = false;
  std::int32_t profit = 0;
  float growth = 0;
  double weight = 0;
  std::string objectName;
  Vec2 cell;
  Vec3 offset;
  Color tint;
  Stage stage = Stage::Seeds;
  Ref<SceneObject> self;
  Ref<Marker> marker;
  RefList<Transform> stages;
  AssetRef<SeedRecord> record;
  // Counted by the tests: a creation hook must run once per live copy, never on a template.
  int created = 0;
  template <class V>
  void Fields(V& v) {
    v("ready", ready);
    v("profit", profit);
    v("growth", growth);
    v("weight", weight);
    v("objectName", objectName);
    v("cell", cell);
    v("offset", offset);
    v("tint", tint);
    v("stage", stage);
    v("self", self);
    v("marker", marker);
    v("stages", stages);
    v("record", record);
  }
  void OnCreate() override { ++created; }
};

struct SeedRecord : RecordOf<SeedRecord> {
  static constexpr const char* kTypeName = "Seed";
  std::string Name;
  std::int32_t Price = 0;
  Ref<Crop> objectTemplate;
  AssetRef<SeedRecord> next;
  AssetRef<const Sprite> Preview;
  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("Price", Price);
    v("objectTemplate", objectTemplate);
    v("next", next);
    v("Preview", Preview);
  }
};

// Stands in for the drawing module's textures: one asset per ".tex" file.
struct TestTexture : Asset {
  TestTexture() : Asset(AssetKind::Texture) {}
  std::string contents;
};

// How the drawing module puts its sprites into the catalogue: an asset that is a Sprite, found
// by lookups and asset fields of type Sprite.
struct TestSprite : Asset, Sprite {
  explicit TestSprite(const std::string& name)
      : Asset(AssetKind::Sprite), Sprite(name, nullptr, PixelRect{0, 0, 64, 32}) {
    SetName(name);
  }
};

inline ContentTypes TestTypes() {
  ContentTypes types;
  types.RegisterComponent<Marker>();
  types.RegisterComponent<Crop>();
  types.RegisterRecord<SeedRecord>();
  types.RegisterFileLoader(".tex",
                           [](const std::filesystem::path& file, const std::string& name,
                              Catalogue& catalogue) -> LoadResult {
                             auto texture = std::make_unique<TestTexture>();
                             texture->SetName(name);
                             std::ifstream in(file);
                             std::getline(in, texture->contents);
                             catalogue.Add(std::move(texture));
                             return {};
                           });
  types.RegisterEntryLoader(
      "sprite",
      [](const nlohmann::json& entry, const std::filesystem::path&,
         Catalogue& catalogue) -> LoadResult {
        catalogue.Add(std::make_unique<TestSprite>(entry.at("name").get<std::string>()));
        return {};
      });
  return types;
}

// A fresh folder per test under the build tree.
class ContentFolder {
 public:
  ContentFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(FARM_BINARY_DIR) / "test-content" /
            (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  std::filesystem::path Write(const std::string& relative, const std::string& text) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace engine::test
