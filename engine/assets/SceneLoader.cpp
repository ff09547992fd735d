#include "engine/assets/SceneLoader.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.hpp"
#include "engine/assets/Links.hpp"
#include "engine/assets/ObjectTreeReader.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace {

LoadResult Build(Scene& scene, const nlohmann::json& document, const std::string& file,
                 const ContentTypes& types, const AssetLookup* catalogue,
                 std::vector<SceneObject*>& roots) {
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array() ||
      document.size() != 1) {
    return LoadResult::Fail(file, "", "", "a scene file is {\"objects\": [objects...]}");
  }
  PendingLinks links;
  ObjectTreeReader reader(types, file, links);
  for (const auto& json : document["objects"]) {
    std::string name;
    if (LoadResult r = reader.ReadName(json, name); !r) return r;
    SceneObject& root = scene.CreateObject(name);
    roots.push_back(&root);
    if (LoadResult r = reader.Fill(json, root); !r) return r;
  }
  if (LoadResult r = ResolveFileLinks(links, roots); !r) return r;
  if (links.refs.empty() && links.assets.empty()) return {};
  if (catalogue == nullptr) {
    const LoadError& where =
        !links.refs.empty() ? links.refs.front().where : links.assets.front().where;
    return LoadResult::Fail(where.file, where.entry, where.field,
                            "names a catalogue asset, but there is no catalogue");
  }
  return ResolveCatalogueLinks(links, *catalogue);
}

}  // namespace

LoadResult LoadScene(Scene& scene, const nlohmann::json& document, const std::string& file,
                     const ContentTypes& types, const AssetLookup* catalogue) {
  std::vector<SceneObject*> roots;
  LoadResult result;
  {
    auto loading = scene.BeginLoading();
    result = Build(scene, document, file, types, catalogue, roots);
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

LoadResult LoadScene(Scene& scene, const std::filesystem::path& file, const ContentTypes& types,
                     const AssetLookup* catalogue) {
  nlohmann::json document;
  if (LoadResult r = ReadJsonFile(file, document); !r) return r;
  return LoadScene(scene, document, file.string(), types, catalogue);
}

}  // namespace engine
