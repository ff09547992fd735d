// Handle and asset fields read from data and not yet pointed at their targets: targets may come
// later in the file, or in a later file of the catalogue, so they are resolved after reading.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.hpp"
#include "engine/assets/LoadResult.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class SceneObject;

struct RefLink {
  RefBase* ref = nullptr;
  std::string template_name;  // empty: `path` names an object of the same file
  std::string path;           // from a root of the file, or from the template's root
  LoadError where;            // file, entry and field of the handle; no message
};

struct AssetLink {
  AssetRefBase* ref = nullptr;
  std::string name;
  LoadError where;
};

struct PendingLinks {
  std::vector<RefLink> refs;
  std::vector<AssetLink> assets;
};

// The object at `path` ("Root/Child/Leaf": a root name first) among `roots`, or none.
SceneObject* FindByPath(std::span<SceneObject* const> roots, std::string_view path);

// Points the links that name objects of the same file at them and drops them from `links`.
LoadResult ResolveFileLinks(PendingLinks& links, std::span<SceneObject* const> roots);
// Points the links to templates and assets at their targets in `lookup` and empties `links`.
LoadResult ResolveCatalogueLinks(PendingLinks& links, const AssetLookup& lookup);

}  // namespace engine
