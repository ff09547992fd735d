// The files of one folder served over GET and HEAD (the browser build of the game, from the
// same origin as the storage API): each with the content type of its extension, "/" as
// index.html, no folder listings, and nothing outside the folder, whatever the path or a link
// in it says.
//
// A file may have precompressed copies beside it ("farm.wasm.br", "farm.wasm.gz"), sent to
// clients that accept them. Every answer carries an ETag and is answered 304 when the client's
// copy is current. A name with a content hash ("farm.0123456789abcdef.wasm") never changes
// what it holds, so it may be kept for a year without asking again; every other file is asked
// after each time it is used.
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

  // The answer to a GET (or a HEAD, which the server sends without its body) of the request's
  // decoded path: the file, 304 when If-None-Match names it, or 404.
  HttpResponse Get(const HttpRequest& request) const;

  static std::string_view ContentType(const std::filesystem::path& file);
  // True for a name whose last part before the extension is a content hash: 8 to 64
  // lower-case hexadecimal digits ("farm.0123456789abcdef.wasm").
  static bool IsContentHashed(const std::filesystem::path& file);

 private:
  // The file a request's path names, or none.
  std::optional<std::filesystem::path> Resolve(const std::string& path) const;
  // `path` with its links followed, when it is a regular file inside the folder.
  std::optional<std::filesystem::path> Inside(const std::filesystem::path& path) const;

  std::filesystem::path root_;
};

}  // namespace storage
