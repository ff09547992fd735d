/*
 * Points stored handles and asset fields at their targets in two passes over the same pending
 * links. The first settles links to objects just read and removes them; the second looks up what
 * is left in the catalogue and treats a link with no template name as an error. Both stop at the
 * first failure and return it with the place stored in that link.
 */
#include "engine/assets/Links.hpp"

#include <algorithm>

#include "engine/assets/TemplateAsset.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

LoadResult Fail(const LoadError& where, std::string message) {
  LoadError error = where;
  error.message = std::move(message);
  return error;
}

// The text in shown serves only the messages; the caller has already done the lookup, and a null
// target means it found nothing.
LoadResult Point(RefLink& link, SceneObject* target, const std::string& shown) {
  if (target == nullptr) return Fail(link.where, "no object \"" + shown + "\"");
  if (!link.ref->AssignFromObject(*target)) {
    return Fail(link.where, "object \"" + shown + "\" has nothing of the field's type");
  }
  return {};
}

}  // namespace

SceneObject* FindByPath(std::span<SceneObject* const> roots, std::string_view path) {
  // For "Root/Child/Leaf" the head is "Root" and "Child/Leaf" is searched below it; with no slash
  // the whole path is the head.
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (SceneObject* root : roots) {
    if (root->name() != head) continue;
    if (slash == std::string_view::npos) return root;
    // A miss moves on to the next root, since several roots may share a name.
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

LoadResult ResolveFileLinks(PendingLinks& links, std::span<SceneObject* const> roots) {
  for (RefLink& link : links.refs) {
    if (!link.template_name.empty()) continue;
    if (LoadResult r = Point(link, FindByPath(roots, link.path), link.path); !r) return r;
  }
  // Reached only when no link failed, so an error leaves the list whole.
  std::erase_if(links.refs, [](const RefLink& l) { return l.template_name.empty(); });
  return {};
}

LoadResult ResolveCatalogueLinks(PendingLinks& links, const AssetLookup& lookup) {
  for (RefLink& link : links.refs) {
    if (link.template_name.empty()) {
      return Fail(link.where, "\"" + link.path + "\" names no template");
    }
    auto* found = lookup.Find<TemplateAsset>(link.template_name);
    if (found == nullptr) return Fail(link.where, "no template \"" + link.template_name + "\"");
    // An empty path means the template's root itself.
    SceneObject* target = link.path.empty() ? &found->root() : found->root().Find(link.path);
    const std::string shown =
        link.path.empty() ? link.template_name : link.template_name + "/" + link.path;
    if (LoadResult r = Point(link, target, shown); !r) return r;
  }
  for (AssetLink& link : links.assets) {
    if (!link.ref->Resolve(link.name, lookup)) {
      return Fail(link.where, "no asset \"" + link.name + "\" of the field's type");
    }
  }
  links = {};
  return {};
}

}  // namespace engine
