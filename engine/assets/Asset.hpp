// An asset of the resource catalogue: a texture, a sprite, a sound, a record or a template. Assets
// are shared: the catalogue owns them, everything else only points at them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class AssetKind { Texture, Sprite, Record, Template, Sound };

std::string_view AssetKindName(AssetKind kind);

class Asset {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The asset name: what lookups and data files use. Names need not be unique; the first asset
  // of a name in catalogue order is the one found.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  AssetKind kind() const { return kind_; }

 protected:
  explicit Asset(AssetKind kind) : kind_(kind) {}

 private:
  AssetKind kind_;
  std::string name_;
};

}  // namespace engine
