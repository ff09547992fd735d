#include "server/StaticFiles.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace storage {

namespace {

HttpResponse NotFound() {
  HttpResponse response;
  response.status = 404;
  response.body = "not found";
  return response;
}

// True when `inside`, both canonical, is `root` or below it.
bool IsBelow(const std::filesystem::path& inside, const std::filesystem::path& root) {
  auto i = inside.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++i) {
    if (i == inside.end() || *i != *r) return false;
  }
  return true;
}

}  // namespace

StaticFiles::StaticFiles(const std::filesystem::path& root) {
  std::error_code error;
  root_ = std::filesystem::canonical(root, error);
  if (error || !std::filesystem::is_directory(root_, error)) {
    throw std::runtime_error("--web: " + root.string() + " is not a folder");
  }
}

std::string StaticFiles::ContentType(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".json") return "application/json";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".ico") return "image/x-icon";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

std::optional<std::filesystem::path> StaticFiles::Resolve(const std::string& path) const {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative = std::filesystem::path(path).relative_path();
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  if (relative.empty()) relative = "index.html";
  std::error_code error;
  // Links are followed, and what they lead to must still be inside the folder.
  const std::filesystem::path file = std::filesystem::canonical(root_ / relative, error);
  if (error || !IsBelow(file, root_) || !std::filesystem::is_regular_file(file, error)) {
    return std::nullopt;
  }
  return file;
}

HttpResponse StaticFiles::Get(const std::string& path) const {
  const std::optional<std::filesystem::path> file = Resolve(path);
  if (!file) return NotFound();
  std::ifstream in(*file, std::ios::binary);
  if (!in) return NotFound();
  HttpResponse response;
  response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  response.content_type = ContentType(*file);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

}  // namespace storage
