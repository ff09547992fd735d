/*
 * Answers a request from files on disk, looked up afresh each time. Get turns the request's path
 * into a file in two stages: Resolve applies the rules that need only the text of the path, then
 * Inside asks the file system where it really leads. The precompressed copies go through Inside as
 * well. The only state is the canonical root folder, set by the constructor and only read by these
 * methods.
 */
#include "server/StaticFiles.hpp"

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "server/FileNegotiation.hpp"

namespace storage {

namespace {

// 31536000 seconds is 365 days of 86400.
constexpr std::string_view kKeptForAYear = "public, max-age=31536000, immutable";
constexpr std::string_view kAskEveryTime = "no-cache";

// The precompressed copies a file may have, best first: the coding and the copy's suffix.
struct Variant {
  std::string_view coding;
  std::string_view suffix;
};
constexpr std::array<Variant, 2> kVariants{{{"br", ".br"}, {"gzip", ".gz"}}};

HttpResponse NotFound() {
  HttpResponse response;
  response.status = 404;
  response.body = "not found";
  return response;
}

// True when `inside`, both canonical, is `root` or below it.
bool IsBelow(const std::filesystem::path& inside, const std::filesystem::path& root) {
  // Compared part by part, not as text: with the root "/srv/web", "/srv/web/a.js" passes and
  // "/srv/web2/a.js" does not, though its text begins the same.
  auto i = inside.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++i) {
    if (i == inside.end() || *i != *r) return false;
  }
  return true;
}

std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char digits[16];
  std::size_t count = 0;
  // Digits come out lowest first and are reversed on return: 0x1a3 is stored as '3', 'a', '1' and
  // returned as "1a3". The body runs once even for zero, which gives "0"; 16 digits hold any
  // 64-bit value.
  do {
    digits[count++] = kDigits[value & 0xf];
    value >>= 4;
  } while (value != 0);
  return std::string(std::make_reverse_iterator(digits + count),
                     std::make_reverse_iterator(digits));
}

// Changes whenever the file is rewritten; one per encoding, as each is a different body.
std::string EntityTag(std::uintmax_t size, std::filesystem::file_time_type written,
                      std::string_view coding) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
  // The quotes are part of the tag. A size of 4096, a time of 255 ns and "br" give "1000-ff-br"
  // within them.
  std::string tag = "\"";
  tag += Hex(size);
  tag += '-';
  tag += Hex(static_cast<std::uint64_t>(ns));
  if (!coding.empty()) {
    tag += '-';
    tag += coding;
  }
  tag += '"';
  return tag;
}

}  // namespace

StaticFiles::StaticFiles(const std::filesystem::path& root) {
  std::error_code error;
  // Inside compares canonical paths with this one, so a root kept with a link or ".." in it would
  // match none of its own files.
  root_ = std::filesystem::canonical(root, error);
  if (error || !std::filesystem::is_directory(root_, error)) {
    throw std::runtime_error("--web: " + root.string() + " is not a folder");
  }
}

std::string_view StaticFiles::ContentType(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".wasm") return "application/wasm";
  if (extension == ".json") return "application/json";
  if (extension == ".webmanifest") return "application/manifest+json";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".png") return "image/png";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".ico") return "image/x-icon";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

bool StaticFiles::IsContentHashed(const std::filesystem::path& file) {
  // The stem drops the last extension, and the extension of what is left is the hash with its dot:
  // "farm.0123456789abcdef.wasm" gives ".0123456789abcdef". The 1 in the bounds below is that dot;
  // "farm.wasm" gives an empty string and fails them.
  const std::string hash = file.stem().extension().string();
  if (hash.size() < 1 + 8 || hash.size() > 1 + 64) return false;
  for (const char c : std::string_view(hash).substr(1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::filesystem::path> StaticFiles::Resolve(const std::string& path) const {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  // The leading slash has to go: joining root_ with an absolute path would drop root_ and keep the
  // request's path alone.
  std::filesystem::path relative = std::filesystem::path(path).relative_path();
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  if (relative.empty()) relative = "index.html";
  return Inside(root_ / relative);
}

std::optional<std::filesystem::path> StaticFiles::Inside(const std::filesystem::path& path) const {
  std::error_code error;
  // Links are followed, and what they lead to must still be inside the folder.
  const std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error || !IsBelow(file, root_) || !std::filesystem::is_regular_file(file, error)) {
    return std::nullopt;
  }
  return file;
}

HttpResponse StaticFiles::Get(const HttpRequest& request) const {
  const std::optional<std::filesystem::path> file = Resolve(request.path);
  if (!file) return NotFound();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(*file, error);
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(*file, error);
  if (error) return NotFound();

  // The copies beside the file, as long as they are not older than it (a file rewritten
  // without its copies is sent as it is).
  std::vector<std::string_view> offered;
  std::vector<std::filesystem::path> copies;
  for (const Variant& variant : kVariants) {
    std::filesystem::path beside = *file;
    // Appends to the file name itself ("farm.wasm" becomes "farm.wasm.br"), where /= would look
    // for an entry below it.
    beside += variant.suffix;
    const std::optional<std::filesystem::path> copy = Inside(beside);
    if (!copy) continue;
    const std::filesystem::file_time_type copy_written =
        std::filesystem::last_write_time(*copy, error);
    if (error || copy_written < written) continue;
    // Both lists grow together, so an index into one fits the other when the chosen coding is
    // looked up below.
    offered.push_back(variant.coding);
    copies.push_back(*copy);
  }
  const std::string coding = ChooseEncoding(request.Header("accept-encoding"), offered);
  std::filesystem::path body_file = *file;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    if (offered[i] == coding) body_file = copies[i];
  }

  HttpResponse response;
  // Taken from the plain file, not the copy: "farm.wasm.br" goes out as application/wasm, and its
  // coding is told apart in Content-Encoding.
  response.content_type = ContentType(*file);
  const std::string tag = EntityTag(size, written, coding);
  response.headers.emplace_back("ETag", tag);
  response.headers.emplace_back("Cache-Control",
                                IsContentHashed(*file) ? kKeptForAYear : kAskEveryTime);
  // Sent even when no copy exists, so that a shared cache doesn't hand a compressed body to a
  // client that can't decode it.
  response.headers.emplace_back("Vary", "Accept-Encoding");
  // Checked once the caching headers are in place, so a 304 carries them too, and before the body
  // is opened.
  if (NoneMatchNames(request.Header("if-none-match"), tag)) {
    response.status = 304;
    return response;
  }
  std::ifstream in(body_file, std::ios::binary);
  if (!in) return NotFound();
  response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!coding.empty()) response.headers.emplace_back("Content-Encoding", coding);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

}  // namespace storage
