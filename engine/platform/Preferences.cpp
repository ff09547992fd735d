// Loading and atomic saving of the preferences file (the browser build keeps the same text in
// the page's local storage: PreferencesWeb.cpp).
#include "engine/platform/Preferences.hpp"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>
#endif

#include "engine/platform/JsonText.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Tries HOME, then the user's entry in the password database, and last the current directory. An
// empty HOME counts as unset.
std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_dir;
  }
  return std::filesystem::current_path();
}

// Closes a file descriptor when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return fd_; }
  // Can be called more than once: fd_ becomes -1 even when close fails, so the destructor never
  // closes a number that may by then belong to another file. The result matters to WriteFile,
  // because close can be the first call to report a write error.
  bool Close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

// write may take only part of the text, so the loop goes on from `done`; a call interrupted by a
// signal is simply repeated.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

enum class ReadOutcome { Read, Failed, NotAFile };

// Reads a whole regular file; Failed (errno set) when it can't, NotAFile for anything else
// at the path (a directory, a FIFO, a device), which is never read from.
ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  // Not blocking: opening a FIFO for reading would wait for a writer that never comes.
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) return ReadOutcome::Failed;
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return ReadOutcome::Failed;
  // Asked of the open descriptor rather than the path, so the answer holds for the very file that
  // is read below.
  if (!S_ISREG(info.st_mode)) return ReadOutcome::NotAFile;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadOutcome::Failed;
    if (n == 0) return ReadOutcome::Read;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// Makes `directory` (owner-only when made here) and any missing parents.
bool MakeDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return true;
  if (directory.has_parent_path()) {
    // Missing parents get the default permissions; only the last directory is made with 0700
    // below. An error here is not looked at, since mkdir then fails and reports it through errno.
    std::filesystem::create_directories(directory.parent_path(), error);
  }
  return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::filesystem::path Preferences::DefaultDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty or relative value is passed over, and the home directory is used.
  if (config != nullptr && std::filesystem::path(config).is_absolute()) {
    return std::filesystem::path(config) / "farm";
  }
  return HomeDirectory() / ".config" / "farm";
}

#endif  // __EMSCRIPTEN__

// file_ is built from directory_, not from the moved-from parameter; this relies on directory_
// being declared first in the class.
Preferences::Preferences(std::filesystem::path directory)
    : directory_(std::move(directory)), file_(directory_ / kFileName) {
  Load();
}

#ifndef __EMSCRIPTEN__
void Preferences::Load() {
  std::error_code error;
  // A missing file gives false without an error, while an error means the path could not be
  // examined. Only the second turns saving off.
  const bool exists = std::filesystem::exists(file_, error);
  if (error) {
    Log::Line("Preferences: can't reach " + file_.string() + " (" + error.message() +
              "); starting empty, not saving");
    writable_ = false;
    return;
  }
  // A first run: values_ stays an empty object, and the first change creates the file.
  if (!exists) return;

  std::string text;
  const ReadOutcome read = ReadWholeFile(file_, text);
  if (read == ReadOutcome::Failed) {
    Log::Line("Preferences: can't read " + file_.string() + " (" + ErrnoText(errno) +
              "); starting empty, not saving");
    writable_ = false;
    return;
  }
  if (read == ReadOutcome::NotAFile) {
    MoveAside(".unusable", "is not a regular file");
    return;
  }

  nlohmann::json parsed;
  // An empty result from ParseJsonText is taken as success. Valid JSON that is not an object, such
  // as [1, 2], still counts as damaged, because the accessors look values up by key.
  if (ParseJsonText(text, parsed).empty() && parsed.is_object()) {
    values_ = std::move(parsed);
    return;
  }
  MoveAside(".corrupt", "is damaged");
}

void Preferences::MoveAside(const char* suffix, const std::string& what) {
  std::filesystem::path kept = file_;
  kept += suffix;
  std::error_code error;
  std::filesystem::rename(file_, kept, error);
  if (error) {
    Log::Line("Preferences: " + file_.string() + " " + what + " and can't be moved aside (" +
              error.message() + "); starting empty, not saving");
    // The file is still at its path, and the rename at the end of a save would replace it, so
    // saving is turned off.
    writable_ = false;
    return;
  }
  Log::Line("Preferences: " + file_.string() + " " + what + "; kept as " + kept.string() +
            ", starting empty");
}

#endif  // __EMSCRIPTEN__

bool Preferences::HasKey(std::string_view key) const {
  return values_.contains(std::string(key));
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = values_.find(std::string(key));
  if (found == values_.end() || !found->is_string()) return std::string(fallback);
  return found->get<std::string>();
}

// The JSON library keeps a number set from an int as signed, but parses a non-negative one from
// text as unsigned. A 5 stored by SetInt therefore takes the first branch now and the second after
// a reload. Numbers outside int, such as 3000000000, and fractions give the fallback instead of
// being cut down.
int Preferences::GetInt(std::string_view key, int fallback) const {
  const auto found = values_.find(std::string(key));
  if (found == values_.end()) return fallback;
  if (found->is_number_integer() && !found->is_number_unsigned()) {
    const std::int64_t value = found->get<std::int64_t>();
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      return static_cast<int>(value);
    }
  } else if (found->is_number_unsigned()) {
    const std::uint64_t value = found->get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      return static_cast<int>(value);
    }
  }
  return fallback;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
  // Set before Save, so that after a failed write the change stays pending and the next change or
  // Save call tries again with the whole store.
  dirty_ = true;
  Save();
}

void Preferences::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  dirty_ = true;
  Save();
}

void Preferences::DeleteKey(std::string_view key) {
  // Deleting a key that isn't there writes nothing.
  if (values_.erase(std::string(key)) == 0) return;
  dirty_ = true;
  Save();
}

bool Preferences::Save() {
  if (!dirty_) return true;
  // Reached only with unsaved changes; they stay readable in memory but never get to the disk.
  if (!writable_) {
    Log::Line("Preferences: not saved, " + file_.string() + " could not be read at start");
    return false;
  }
  // The replace handler keeps dump from throwing on bytes that are not UTF-8.
  const std::string text =
      values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!WriteFile(text)) return false;
  dirty_ = false;
  return true;
}

#ifndef __EMSCRIPTEN__
bool Preferences::WriteFile(const std::string& text) {
  const auto fail = [this](const std::string& what) {
    Log::Line("Preferences: can't save " + file_.string() + " (" + what + ")");
    return false;
  };
  if (!MakeDirectory(directory_)) return fail(ErrnoText(errno));

  // Placed in the same directory as the target, because rename replaces a file atomically only
  // within one file system. mkstemp fills in the XXXXXX inside this string, which then names the
  // file to rename or unlink.
  std::string temporary = (directory_ / (std::string(kFileName) + ".XXXXXX")).string();
  FileHandle file(::mkstemp(temporary.data()));  // made 0600
  if (file.Get() < 0) return fail(ErrnoText(errno));
  // Takes the error as an argument because Close and unlink may change errno before the message is
  // made.
  const auto discard = [&](int error) {
    file.Close();
    ::unlink(temporary.c_str());
    return fail(ErrnoText(error));
  };
  // The data must be on disk before the rename; otherwise a crash could leave the final name on an
  // incomplete file.
  if (::fchmod(file.Get(), 0600) != 0 || !WriteAll(file.Get(), text) || ::fsync(file.Get()) != 0) {
    return discard(errno);
  }
  if (!file.Close()) return discard(errno);
  if (::rename(temporary.c_str(), file_.c_str()) != 0) return discard(errno);

  // The rename itself is durable only once the directory is flushed.
  FileHandle dir(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The result is ignored: the new file is already in place, so the save counts as done.
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}

#endif  // __EMSCRIPTEN__

}  // namespace engine
