/*
 * Four tables keyed by type name, extension or kind: registering a key again replaces its entry,
 * and an unknown key yields null, leaving the error to the caller.
 */
#include "engine/assets/ContentTypes.hpp"

#include <nlohmann/json.hpp>

namespace engine {

void ContentTypes::RegisterFileLoader(std::string extension, FileLoader loader) {
  file_loaders_[std::move(extension)] = std::move(loader);
}

void ContentTypes::RegisterEntryLoader(std::string kind, EntryLoader loader) {
  entry_loaders_[std::move(kind)] = std::move(loader);
}

std::unique_ptr<Component> ContentTypes::MakeComponent(std::string_view type) const {
  // The map's std::less<> compares a string_view directly, without building a std::string.
  auto it = components_.find(type);
  return it == components_.end() ? nullptr : it->second();
}

std::unique_ptr<Record> ContentTypes::MakeRecord(std::string_view type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second();
}

const ContentTypes::FileLoader* ContentTypes::FileLoaderFor(std::string_view extension) const {
  auto it = file_loaders_.find(extension);
  // Points into the map, whose nodes don't move when other keys are added.
  return it == file_loaders_.end() ? nullptr : &it->second;
}

const ContentTypes::EntryLoader* ContentTypes::EntryLoaderFor(std::string_view kind) const {
  auto it = entry_loaders_.find(kind);
  return it == entry_loaders_.end() ? nullptr : &it->second;
}

}  // namespace engine
