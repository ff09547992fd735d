// What content files may contain: the component types and record types that data can name, and
// the loaders of other asset kinds (textures and sprites come from the drawing module). Filled
// by explicit registration calls at start-up, never by static initialisers.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/assets/LoadResult.hpp"
#include "engine/assets/Record.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Catalogue;

class ContentTypes {
 public:
  // Loads one file of the manifest (an SVG, a PNG) into the catalogue: adds its assets with
  // Catalogue::Add. `name` is the file's stem, the usual asset name.
  using FileLoader = std::function<LoadResult(const std::filesystem::path& file,
                                              const std::string& name, Catalogue& catalogue)>;
  // Loads one entry of a JSON asset file whose "kind" the loader was registered for. Assets
  // listed earlier in the catalogue can be looked up in `catalogue`.
  using EntryLoader = std::function<LoadResult(
      const nlohmann::json& entry, const std::filesystem::path& file, Catalogue& catalogue)>;

  template <class T>
  void RegisterComponent() {
    components_[T::kTypeName] = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  }
  template <class T>
  void RegisterRecord() {
    records_[T::kTypeName] = [] { return std::unique_ptr<Record>(std::make_unique<T>()); };
  }
  // `extension` with its dot, lower case: ".svg".
  void RegisterFileLoader(std::string extension, FileLoader loader);
  // "sprite", for instance; "record" and "template" are the catalogue's own.
  void RegisterEntryLoader(std::string kind, EntryLoader loader);

  // None when the type is not registered.
  std::unique_ptr<Component> MakeComponent(std::string_view type) const;
  std::unique_ptr<Record> MakeRecord(std::string_view type) const;
  const FileLoader* FileLoaderFor(std::string_view extension) const;
  const EntryLoader* EntryLoaderFor(std::string_view kind) const;

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> components_;
  std::map<std::string, std::function<std::unique_ptr<Record>()>, std::less<>> records_;
  std::map<std::string, FileLoader, std::less<>> file_loaders_;
  std::map<std::string, EntryLoader, std::less<>> entry_loaders_;
};

}  // namespace engine
