/*
 * Walks the manifest's files in order and sends each to the asset-file parser or to the loader
 * registered for its extension; inside an asset file, each entry goes by its kind to the record,
 * template or registered entry loader. Reading a record or template only queues its handles and
 * asset names in one shared PendingLinks. A first pass runs at the end of each asset file, while
 * its roots are at hand, and a last one runs against the whole catalogue. Each step returns a
 * LoadResult, and a failed one ends the load.
 */
#include "engine/assets/CatalogueLoader.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.hpp"
#include "engine/assets/JsonFile.hpp"
#include "engine/assets/Links.hpp"
#include "engine/assets/ObjectTreeReader.hpp"
#include "engine/assets/TemplateAsset.hpp"

namespace engine {

namespace {

class Loader {
 public:
  Loader(const ContentTypes& types, Catalogue& catalogue) : types_(types), catalogue_(catalogue) {}

  LoadResult Manifest(const std::filesystem::path& manifest) {
    nlohmann::json json;
    if (LoadResult r = ReadJsonFile(manifest, json); !r) return r;
    const std::string shown = manifest.string();
    if (!json.is_object() || !json.contains("files") || !json["files"].is_array()) {
      return LoadResult::Fail(shown, "", "", "a manifest is {\"files\": [paths...]}");
    }
    // Entries are joined to this folder: "records/items.json" in "data/manifest.json" opens
    // "data/records/items.json".
    const std::filesystem::path dir = manifest.parent_path();
    for (const auto& entry : json["files"]) {
      if (!entry.is_string() || entry.get<std::string>().empty()) {
        return LoadResult::Fail(shown, "", "", "every file must be a path, not " + entry.dump());
      }
      if (LoadResult r = File(dir / entry.get<std::string>()); !r) return r;
    }
    // Not reached when a file fails, so links queued up to then stay unresolved.
    return ResolveCatalogueLinks(links_, catalogue_);
  }

 private:
  LoadResult File(const std::filesystem::path& file) {
    // Compared exactly, with the dot: ".JSON" isn't taken for an asset file and needs a registered
    // loader.
    const std::string extension = file.extension().string();
    if (extension == ".json") return AssetFile(file);
    const ContentTypes::FileLoader* loader = types_.FileLoaderFor(extension);
    if (loader == nullptr) {
      return LoadResult::Fail(file.string(), "", "",
                              "no loader for files of type \"" + extension + "\"");
    }
    if (!std::filesystem::exists(file)) {
      return LoadResult::Fail(file.string(), "", "", "the file does not exist");
    }
    return (*loader)(file, file.stem().string(), catalogue_);
  }

  LoadResult AssetFile(const std::filesystem::path& file) {
    nlohmann::json json;
    if (LoadResult r = ReadJsonFile(file, json); !r) return r;
    const std::string shown = file.string();
    // The size test refuses any key beside "assets", so a stray top-level key stops the load
    // instead of being ignored.
    if (!json.is_object() || !json.contains("assets") || !json["assets"].is_array() ||
        json.size() != 1) {
      return LoadResult::Fail(shown, "", "", "an asset file is {\"assets\": [entries...]}");
    }
    std::vector<SceneObject*> roots;  // this file's templates, for handles by path
    std::size_t index = 0;
    for (const auto& entry : json["assets"]) {
      // Counted from 1: the first entry shows as "#1" in errors raised before its name is known.
      ++index;
      // Built with append: GCC 12 at -O3 warns falsely (-Wrestrict) on "#" + to_string(...).
      std::string where = "#";
      where.append(std::to_string(index));
      if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string()) {
        return LoadResult::Fail(shown, where, "", "an entry needs a \"kind\"");
      }
      const std::string kind = entry["kind"].get<std::string>();
      LoadResult r;
      // The two built-in kinds are tested first, so an entry loader registered under either name
      // is never asked for.
      if (kind == "record") {
        r = RecordEntry(entry, shown, where);
      } else if (kind == "template") {
        r = TemplateEntry(entry, shown, roots);
      } else if (const ContentTypes::EntryLoader* loader = types_.EntryLoaderFor(kind)) {
        r = (*loader)(entry, file, catalogue_);
      } else {
        r = LoadResult::Fail(shown, where, "", "unknown kind of asset \"" + kind + "\"");
      }
      if (!r) return r;
    }
    // `roots` holds this file's templates alone and ends with this call, so it has to be used
    // before the next file is read.
    return ResolveFileLinks(links_, roots);
  }

  // Builds the record by type, fills it through its own field list and adds it only once every
  // field has been read. A failure must end the load: the record is then destroyed while links_
  // may still point into it.
  LoadResult RecordEntry(const nlohmann::json& entry, const std::string& file,
                         const std::string& where) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() != "kind" && it.key() != "type" && it.key() != "name" && it.key() != "fields") {
        return LoadResult::Fail(file, where, "", "unknown key \"" + it.key() + "\" in a record");
      }
    }
    if (!entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      return LoadResult::Fail(file, where, "", "a record needs a non-empty \"name\"");
    }
    const std::string name = entry["name"].get<std::string>();
    if (!entry.contains("type") || !entry["type"].is_string()) {
      return LoadResult::Fail(file, name, "", "a record needs a \"type\"");
    }
    const std::string type = entry["type"].get<std::string>();
    std::unique_ptr<Record> record = types_.MakeRecord(type);
    if (record == nullptr)
      return LoadResult::Fail(file, name, "", "unknown record type \"" + type + "\"");
    // The reader keeps a reference to its JSON object, so the empty one used when "fields" is
    // absent has to outlive it.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    const nlohmann::json& fields = entry.contains("fields") ? entry["fields"] : kNoFields;
    JsonFieldReader reader(fields, LoadError{file, name, type, ""},
                           JsonFieldReader::Strings::TemplateNames, links_);
    record->VisitFields(reader);
    if (LoadResult r = reader.Finish(); !r) return r;
    // Named before Add, because the catalogue files an asset under the name it has at that moment.
    record->SetName(name);
    catalogue_.Add(std::move(record));
    return {};
  }

  LoadResult TemplateEntry(const nlohmann::json& entry, const std::string& file,
                           std::vector<SceneObject*>& roots) {
    ObjectTreeReader reader(types_, file, links_);
    std::string name;
    // The name is read first because the root object is constructed with it.
    if (LoadResult r = reader.ReadName(entry, name); !r) return r;
    auto root = std::make_unique<SceneObject>(name);
    if (LoadResult r = reader.Fill(entry, *root); !r) return r;
    // The pointer stays good after the move below, which passes on ownership without moving the
    // object.
    roots.push_back(root.get());
    catalogue_.Add(std::make_unique<TemplateAsset>(std::move(root)));
    return {};
  }

  const ContentTypes& types_;
  Catalogue& catalogue_;
  // Lives for the whole load and holds addresses of handles inside records and objects, so those
  // must stay in place until the links are resolved.
  PendingLinks links_;
};

}  // namespace

LoadResult LoadCatalogue(const std::filesystem::path& manifest, const ContentTypes& types,
                         Catalogue& catalogue) {
  Loader loader(types, catalogue);
  return loader.Manifest(manifest);
}

}  // namespace engine
