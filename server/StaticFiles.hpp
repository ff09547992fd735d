// The files of one folder served over GET (the browser build of the game, from the same origin
// as the storage API): each with the content type of its extension, "/" as index.html, no
// folder listings, and nothing outside the folder, whatever the path or a link in it says.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "server/HttpServer.hpp"

namespace storage {

class StaticFiles {
 public:
  // Throws std::runtime_error when `root` is not a folder.
  explicit StaticFiles(const std::filesystem::path& root);

  // The answer for a GET of the decoded `path`: the file, or 404.
  HttpResponse Get(const std::string& path) const;

  static std::string ContentType(const std::filesystem::path& file);

 private:
  std::optional<std::filesystem::path> Resolve(const std::string& path) const;

  std::filesystem::path root_;
};

}  // namespace storage
