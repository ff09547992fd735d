/*
 * Keeps each asset under a single owner and files its raw pointer twice, in the overall order and
 * in a per-name list, so a name lookup meets the earliest-added match first.
 */
#include "engine/assets/Catalogue.hpp"

namespace engine {

void Catalogue::AddAsset(std::unique_ptr<Asset> asset) {
  // Taken before the move, which leaves `asset` null.
  Asset* raw = asset.get();
  owned_.push_back(std::move(asset));
  order_.push_back(raw);
  by_name_[raw->name()].push_back(raw);
}

std::span<Asset* const> Catalogue::Named(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return {};
  return it->second;
}

Asset* Catalogue::FindAny(std::string_view name) const {
  auto named = Named(name);
  return named.empty() ? nullptr : named.front();
}

SceneObject* Catalogue::FindTemplate(std::string_view name) const {
  auto* found = Find<TemplateAsset>(name);
  return found != nullptr ? &found->root() : nullptr;
}

}  // namespace engine
