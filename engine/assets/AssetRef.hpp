// Finding assets by name (AssetLookup) and pointing at one from a field (AssetRef<T>).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/assets/Asset.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

class AssetLookup {
 public:
  virtual ~AssetLookup() = default;
  // Every asset of exactly this name (case-sensitive), in catalogue order.
  virtual std::span<Asset* const> Named(std::string_view name) const = 0;

  // The first asset of this name that is a T, or none.
  template <class T>
  T* Find(std::string_view name) const {
    for (Asset* asset : Named(name)) {
      if (auto* typed = dynamic_cast<T*>(asset)) return typed;
    }
    return nullptr;
  }
};

// A field pointing at a shared asset (a sprite, a record), by the asset's name in data. Not
// owning: the catalogue keeps the asset for as long as the game runs.
template <class T>
class AssetRef final : public AssetRefBase {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}
  AssetRef(T* asset) : asset_(asset) {}

  T* get() const { return asset_; }
  T* operator->() const { return asset_; }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }
  friend bool operator==(const AssetRef& a, const T* b) { return a.asset_ == b; }

  const std::string& AssetName() const override {
    static const std::string none;
    return asset_ != nullptr ? asset_->name() : none;
  }
  bool Resolve(const std::string& name, const AssetLookup& lookup) override {
    asset_ = lookup.Find<T>(name);
    return asset_ != nullptr;
  }
  void Reset() { asset_ = nullptr; }

 private:
  T* asset_ = nullptr;
};

}  // namespace engine
