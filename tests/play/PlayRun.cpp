/*
 * Runs the farm program as a child process through the shell and turns what it leaves on disk into
 * values a test can check. The constructor does all the playing and blocks until the program
 * exits, so the accessors only read finished files. Object and OfKind search what Dump parsed and
 * cached, while Bytes reads its file afresh each time. SharedRun keeps whole runs in a map so that
 * cases can share one.
 */
#include "tests/play/PlayRun.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace farm::play {

namespace fs = std::filesystem;

namespace {

// Appended: GCC 12's optimiser reports "'" + a temporary as an overlapping copy.
std::string Quoted(const fs::path& path) {
  return std::string("'").append(path.string()).append("'");
}

}  // namespace

PlayRun::PlayRun(const std::string& scene, const std::string& script)
    : PlayRun(scene, script, fs::path()) {}

PlayRun::PlayRun(const std::string& scene, const std::string& script, const fs::path& data_dir,
                 const std::string& options, const std::string& display) {
  // Runs may be made on several threads at once (two games side by side).
  static std::atomic<int> runs = 0;
  // The process id keeps test programs apart and the counter keeps apart the runs within one, as
  // "farm_play_812_1" and "farm_play_812_2". An id can come round again, so leftovers under the
  // same name are cleared first.
  dir_ = fs::temp_directory_path() /
         ("farm_play_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  out_ = dir_ / "out";
  // Only the default data folder lies under dir_ and goes with it in the destructor.
  data_dir_ = data_dir.empty() ? dir_ / "data" : data_dir;
  const fs::path source(FARM_SOURCE_DIR);
  // A window's graphics driver and the desktop bus keep a few allocations of their own to the
  // end, which the leak check would count against the game (its headless runs check it).
  const std::string program = display.empty()
                                  ? Quoted(fs::path(FARM_BINARY_DIR) / "app/farm") + " --headless"
                                  : "DISPLAY=" + Quoted(display) + " ASAN_OPTIONS=detect_leaks=0 " +
                                        Quoted(fs::path(FARM_BINARY_DIR) / "app/farm");
  const std::string command =
      program + " --sim-clock" +
      (scene.empty() ? std::string() : " --scene " + Quoted(source / scene)) + " --script " +
      Quoted(source / script) + " --out " + Quoted(out_) + " --data-dir " + Quoted(data_dir_) +
      " " + options + " > /dev/null 2> " + Quoted(dir_ / "stderr.txt");
  const int status = std::system(command.c_str());
  // Anything but a normal exit becomes -1, so ok() is false for it too.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  errors_ = FileText(dir_ / "stderr.txt");
}

PlayRun::~PlayRun() {
  // Kept when asked for, so the screenshots can be looked at.
  if (std::getenv("FARM_KEEP_PLAY_OUTPUT") == nullptr) fs::remove_all(dir_);
}

std::string PlayRun::failure() const {
  return "exit code " + std::to_string(exit_code_) + ": " + errors_;
}

nlohmann::json PlayRun::Dump(const std::string& file) {
  auto found = dumps_.find(file);
  if (found == dumps_.end()) {
    // With exceptions off, bad JSON comes back as a discarded value. A missing file reads as empty
    // text, which fails to parse the same way.
    nlohmann::json parsed = nlohmann::json::parse(FileText(out_ / file), nullptr, false);
    if (parsed.is_discarded()) parsed = nullptr;
    // The null is cached as well, so a failed file is not tried again.
    found = dumps_.emplace(file, std::move(parsed)).first;
  }
  return found->second;
}

nlohmann::json PlayRun::Object(const std::string& file, const std::string& path) {
  const nlohmann::json dump = Dump(file);
  // Indexing a const json with an absent key is undefined, hence the check before the loop.
  if (!dump.is_object() || !dump.contains("objects")) return nullptr;
  for (const nlohmann::json& entry : dump["objects"]) {
    if (entry.value("path", "") == path) return entry;
  }
  return nullptr;
}

std::vector<nlohmann::json> PlayRun::OfKind(const std::string& file, const std::string& kind) {
  std::vector<nlohmann::json> found;
  const nlohmann::json dump = Dump(file);
  if (!dump.is_object() || !dump.contains("objects")) return found;
  for (const nlohmann::json& entry : dump["objects"]) {
    if (entry.value("kind", "") == kind) found.push_back(entry);
  }
  return found;
}

std::string PlayRun::Bytes(const std::string& file) const {
  return FileText(out_ / file);
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

PlayRun& SharedRun(const std::string& scene, const std::string& script,
                   const std::string& options) {
  static std::map<std::string, std::unique_ptr<PlayRun>> runs;
  // The newlines keep the key's parts distinct: "a" with "bc" and "ab" with "c" would otherwise
  // share a run.
  std::unique_ptr<PlayRun>& run = runs[scene + '\n' + script + '\n' + options];
  if (run == nullptr) run = std::make_unique<PlayRun>(scene, script, fs::path(), options);
  return *run;
}

bool IsPng(const std::string& bytes) {
  // The explicit length fixes the signature at 8 bytes, and a file holding nothing more is
  // refused.
  return bytes.size() > 8 && bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) == 0;
}

}  // namespace farm::play
