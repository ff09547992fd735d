/*
 * Builds a scene from one or more JSON documents in two stages. First the file and its includes
 * are read and checked into a flat list of parts, with the scene untouched. Then the parts are
 * built in order under one loading guard, and their links are resolved once all the objects exist.
 * The overload for a parsed document skips the reading and makes a single part. A failure in the
 * second stage switches off and destroys the roots made so far.
 */
#include "engine/assets/SceneLoader.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.hpp"
#include "engine/assets/Links.hpp"
#include "engine/assets/ObjectTreeReader.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace {

// One file's root objects, with the name its errors give.
struct ScenePart {
  std::string file;
  nlohmann::json objects;
};

constexpr int kMaxIncludeDepth = 8;

LoadResult CheckForm(const nlohmann::json& document, const std::string& file) {
  const bool objectsOk =
      document.is_object() && document.contains("objects") && document["objects"].is_array();
  const bool includeOk = !document.is_object() || !document.contains("include") ||
                         (document["include"].is_array() &&
                          std::all_of(document["include"].begin(), document["include"].end(),
                                      [](const nlohmann::json& j) { return j.is_string(); }));
  // Counting the keys catches unknown ones: {"objects": [], "name": "x"} has 2 where 1 is
  // expected. For a document that is not an object the count does not matter, as objectsOk is
  // already false.
  const std::size_t expected = 1 + (document.is_object() && document.contains("include") ? 1 : 0);
  if (!objectsOk || !includeOk || document.size() != expected) {
    return LoadResult::Fail(file, "", "",
                            "a scene file is {\"include\": [files...], \"objects\": [objects...]} "
                            "(\"include\" may be left out)");
  }
  return {};
}

// The parts of `file` in scene order: its included files first (each with its own includes
// before it), then its own objects.
LoadResult CollectParts(const std::filesystem::path& file, int depth,
                        std::vector<ScenePart>& parts) {
  nlohmann::json document;
  if (LoadResult r = ReadJsonFile(file, document); !r) return r;
  if (LoadResult r = CheckForm(document, file.string()); !r) return r;
  if (document.contains("include")) {
    // The first file has depth 0, so files at depths 0 to 7 may include others, and one at depth 8
    // is accepted only without an "include" key. This is what ends a cycle of includes.
    if (depth >= kMaxIncludeDepth) {
      return LoadResult::Fail(file.string(), "", "include",
                              "includes nest too deep (a file including itself?)");
    }
    for (const auto& name : document["include"]) {
      // Names are taken from the folder of the including file, so the same name can mean different
      // files at different levels.
      const std::filesystem::path included = file.parent_path() / name.get<std::string>();
      if (LoadResult r = CollectParts(included, depth + 1, parts); !r) return r;
    }
  }
  // Added after the includes: if main.json includes hud.json and shop.json, the order is hud,
  // shop, main. A file included twice is added twice.
  parts.push_back({file.string(), std::move(document["objects"])});
  return {};
}

LoadResult Build(Scene& scene, const std::vector<ScenePart>& parts, const ContentTypes& types,
                 const AssetLookup* catalogue, std::vector<SceneObject*>& roots) {
  // One list for all the parts, so that a handle can reach an object of a part built later.
  PendingLinks links;
  for (const ScenePart& part : parts) {
    ObjectTreeReader reader(types, part.file, links);
    for (const auto& json : part.objects) {
      std::string name;
      if (LoadResult r = reader.ReadName(json, name); !r) return r;
      SceneObject& root = scene.CreateObject(name);
      // Listed before it is filled, so that LoadParts also removes a root whose filling failed.
      roots.push_back(&root);
      if (LoadResult r = reader.Fill(json, root); !r) return r;
    }
  }
  if (LoadResult r = ResolveFileLinks(links, roots); !r) return r;
  if (links.refs.empty() && links.assets.empty()) return {};
  if (catalogue == nullptr) {
    // At least one of the two lists has an entry here, so the front() taken is valid.
    const LoadError& where =
        !links.refs.empty() ? links.refs.front().where : links.assets.front().where;
    return LoadResult::Fail(where.file, where.entry, where.field,
                            "names a catalogue asset, but there is no catalogue");
  }
  return ResolveCatalogueLinks(links, *catalogue);
}

LoadResult LoadParts(Scene& scene, const std::vector<ScenePart>& parts, const ContentTypes& types,
                     const AssetLookup* catalogue) {
  std::vector<SceneObject*> roots;
  LoadResult result;
  {
    // The load stays open until this guard leaves the block, so the cleanup below must stay inside
    // it.
    auto loading = scene.BeginLoading();
    result = Build(scene, parts, types, catalogue, roots);
    if (!result) {
      // Switched off before the load closes, so no creation hook of the broken file runs.
      for (SceneObject* root : roots) {
        root->SetActive(false);
        scene.Destroy(*root);
      }
    }
  }
  return result;
}

}  // namespace

LoadResult LoadScene(Scene& scene, const nlohmann::json& document, const std::string& file,
                     const ContentTypes& types, const AssetLookup* catalogue) {
  // Must come before document["objects"] is read below: on a const JSON object, [] requires the
  // key to exist.
  if (LoadResult r = CheckForm(document, file); !r) return r;
  if (document.contains("include")) {
    return LoadResult::Fail(file, "", "include",
                            "only a scene read from a file can include others");
  }
  return LoadParts(scene, {{file, document["objects"]}}, types, catalogue);
}

LoadResult LoadScene(Scene& scene, const std::filesystem::path& file, const ContentTypes& types,
                     const AssetLookup* catalogue) {
  std::vector<ScenePart> parts;
  if (LoadResult r = CollectParts(file, 0, parts); !r) return r;
  return LoadParts(scene, parts, types, catalogue);
}

}  // namespace engine
