// The resource catalogue: every asset of the game's resources in one order (the manifest's),
// looked up by exact, case-sensitive name; the first match in that order wins. Loading is in
// CatalogueLoader.hpp. The scene keeps the game's catalogue as a service.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.hpp"
#include "engine/assets/AssetRef.hpp"
#include "engine/assets/TemplateAsset.hpp"

namespace engine {

class Catalogue final : public AssetLookup {
 public:
  Catalogue() = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Appends an asset to the catalogue order.
  template <class T>
  T& Add(std::unique_ptr<T> asset) {
    T& ref = *asset;
    AddAsset(std::move(asset));
    return ref;
  }

  // Every asset, in catalogue order.
  const std::vector<Asset*>& assets() const { return order_; }
  std::size_t size() const { return order_.size(); }
  std::span<Asset* const> Named(std::string_view name) const override;

  // The first asset of that name, of any kind.
  Asset* FindAny(std::string_view name) const;
  // The root of the first template of that name.
  SceneObject* FindTemplate(std::string_view name) const;
  template <class T>
  T* FindRecord(std::string_view name) const {
    return Find<T>(name);
  }
  // Every asset that is a T, in catalogue order.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    for (Asset* asset : order_) {
      if (auto* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
    }
    return found;
  }

 private:
  void AddAsset(std::unique_ptr<Asset> asset);

  std::vector<std::unique_ptr<Asset>> owned_;
  std::vector<Asset*> order_;
  std::unordered_map<std::string, std::vector<Asset*>> by_name_;
};

}  // namespace engine
