// Test helper: the placement scene (player stats, terrain cell, placement controller, bed,
// crop, building and animal templates) plus a decoration and a tree, every record named as the
// catalogue names it, a preferences store in a temporary folder and a SaveManager reaching the
// storage service through a transport that records every request and can answer in its place.
//
//   StorageProcess service;                  // the real storage service, in this process
//   SaveScene game(service.address);        // the SaveManager's first frame has run
//   game.RunSeconds(1.1);                   // its start routine has run
//   game.transport->Answer("get_data", engine::HttpResult::Failure("refused"));
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Network.hpp"
#include "engine/platform/Preferences.hpp"
#include "game/core/IDManager.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Tree.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/persistence/StorageTransport.hpp"
#include "server/StorageBackend.hpp"
#include "server/StorageServer.hpp"
#include "tests/game/placement/PlacementScene.hpp"

namespace farm {

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "farm_save_XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

// The storage service on a free loopback port, its SQLite file in a temporary folder.
class StorageProcess {
 public:
  StorageProcess() {
    storage::ServerOptions options;
    options.port = 0;
    options.threads = 2;
    options.log = [](const std::string&) {};
    server = std::make_unique<storage::StorageServer>(
        storage::OpenBackend("sqlite:" + (folder.path / "storage.sqlite").string()),
        std::move(options));
    address = "http://127.0.0.1:" + std::to_string(server->Start());
  }
  ~StorageProcess() { server->Stop(); }

  TempFolder folder;
  std::unique_ptr<storage::StorageServer> server;
  std::string address;
};

// A player the service knows, with `document` stored under "Data"; returns the token.
inline std::string StoredPlayer(const StorageProcess& service, const std::string& document) {
  engine::HttpClient client;
  const std::string api = service.address + "/api/user_storage/";
  const std::string token = client.PostForm(api + "new_user", {}).Body();
  client.PostForm(api + "new_key", {{"token", token}, {"key", "Data"}});
  client.PostForm(api + "write_data", {{"token", token}, {"key", "Data"}, {"data", document}});
  return token;
}

// What the service holds under `key` for `token`.
inline std::string StoredValue(const StorageProcess& service, const std::string& token,
                               const std::string& key) {
  return engine::HttpClient()
      .PostForm(service.address + "/api/user_storage/get_data", {{"token", token}, {"key", key}})
      .Body();
}

struct StorageRequest {
  std::string path;  // "new_user", "get_data", ...
  engine::HttpClient::Form form;
};

// The save's upload posts from a worker of its own: what is recorded and planned is kept
// under a lock.
class RecordingTransport final : public StorageTransport {
 public:
  explicit RecordingTransport(std::string base,
                              std::chrono::milliseconds deadline = StorageTransport::kDeadline)
      : StorageTransport(std::move(base), deadline) {}

  // The next request to `path` gets `answer` instead of the service's.
  void Answer(const std::string& path, engine::HttpResult answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    planned_[path].push_back(std::move(answer));
  }
  // Every request to `path` gets `answer` until Forget.
  void AlwaysAnswer(const std::string& path, engine::HttpResult answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    always_.insert_or_assign(path, std::move(answer));
  }
  void Forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    always_.erase(path);
  }
  // Requests to `path` wait until Release before they go on (or get their planned answer).
  void Hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(path);
  }
  void Release(const std::string& path) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_.erase(path);
    }
    released_.notify_all();
  }

  engine::HttpResult Post(std::string_view url, const engine::HttpClient::Form& form,
                          const engine::HttpClient::Sent& sent = {}) override {
    const std::string full(url);
    const std::string path = full.substr(full.rfind('/') + 1);
    std::optional<engine::HttpResult> answer;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      requests_.push_back({path, form});
      released_.wait(lock, [&] { return held_.count(path) == 0; });
      if (auto it = planned_.find(path); it != planned_.end() && !it->second.empty()) {
        answer = it->second.front();
        it->second.pop_front();
      } else if (auto found = always_.find(path); found != always_.end()) {
        answer = found->second;
      }
    }
    if (answer) {
      if (sent) sent();
      return *answer;
    }
    return StorageTransport::Post(url, form, sent);
  }

  void ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
  }
  // Every request so far, oldest first.
  std::vector<StorageRequest> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The requests to `path`, oldest first.
  std::vector<StorageRequest> To(const std::string& path) const {
    std::vector<StorageRequest> found;
    for (const StorageRequest& r : Requests()) {
      if (r.path == path) found.push_back(r);
    }
    return found;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::vector<StorageRequest> requests_;
  std::map<std::string, std::deque<engine::HttpResult>> planned_;
  std::map<std::string, engine::HttpResult> always_;
  std::set<std::string> held_;
};

// A template and its record, owned by the test.
struct PlainTemplate {
  std::unique_ptr<engine::SceneObject> root;
  std::unique_ptr<BuildableObject> record = std::make_unique<BuildableObject>();
};

class SaveScene {
 public:
  // `preferences`: the folder of the preferences store (a second start passes the first's);
  // `deadline`: how long a request to the service may take.
  explicit SaveScene(const std::string& storage_address,
                     const std::filesystem::path& preferences_folder = {},
                     std::chrono::milliseconds deadline = StorageTransport::kDeadline)
      : flowers(MakePlain<Decoration>("Flowers", "Цветы")),
        apple(MakePlain<Tree>("Apple", "Яблоня")) {
    ResetShared();
    SetEnv("LC_ALL", "ru_RU.UTF-8", saved_locale_);
    SetEnv("TZ", "MSK-3", saved_zone_);
    engine::Network::SetOverride(true);
    place = std::make_unique<PlacementScene>(16.0f);
    engine::Scene& scene = place->plot.scene;
    prefs = &scene.AddService(std::make_unique<engine::Preferences>(
        preferences_folder.empty() ? own_prefs_.path : preferences_folder));
    transport = static_cast<RecordingTransport*>(&scene.AddService<StorageTransport>(
        std::make_unique<RecordingTransport>(storage_address, deadline)));
    NameRecord(place->bed.record.get(), "Bed");
    NameRecord(place->crop.record.get(), "Wheat");
    NameRecord(place->house.record.get(), "Bakery");
    NameRecord(place->cow.record.get(), "Cow");
    NameRecord(flowers.record.get(), "Flowers");
    NameRecord(apple.record.get(), "Apple");
    save = &scene.CreateObject("SaveManager").AddComponent<SaveManager>();
    Frame();
  }
  ~SaveScene() {
    place.reset();
    ResetShared();
    RestoreEnv("LC_ALL", saved_locale_);
    RestoreEnv("TZ", saved_zone_);
  }
  SaveScene(const SaveScene&) = delete;
  SaveScene& operator=(const SaveScene&) = delete;

  engine::Scene& scene() const { return place->plot.scene; }
  PlayerStats& stats() const { return place->stats(); }
  BuildingManager& manager() const { return place->manager(); }
  void Frame() { place->plot.Frame(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Enough frames for `seconds` of game time to pass.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / PlotScene::kFrame) + 1); }
  // The save's upload, and any that follows it, has its answer, taken at a frame as in play.
  void UntilSaved() {
    while (save->uploading()) {
      save->WaitForAnswer();
      Frame();
    }
  }
  // The start routine has run and whatever it started has finished.
  void Start() {
    RunSeconds(1.0);
    Frames(30);
    UntilSaved();
  }

  std::filesystem::path preferencesFolder() const { return prefs->FilePath().parent_path(); }

  std::unique_ptr<PlacementScene> place;
  PlainTemplate flowers;
  PlainTemplate apple;
  engine::Preferences* prefs = nullptr;
  RecordingTransport* transport = nullptr;
  SaveManager* save = nullptr;

 private:
  template <class Kind>
  static PlainTemplate MakePlain(const char* name, const char* display) {
    PlainTemplate t;
    t.root = std::make_unique<engine::SceneObject>(name);
    t.root->AddComponent<engine::SpriteRenderer>();
    t.root->AddComponent<engine::Collider>();
    t.root->AddComponent<engine::Body2D>();
    auto& kind = t.root->AddComponent<Kind>();
    t.record->Name = display;
    t.record->objectTemplate = &kind;
    kind.buildableObject = t.record.get();
    return t;
  }
  void NameRecord(BuildableObject* record, const char* name) {
    record->SetName(name);
    IDManager::allObjects.push_back(record);
  }
  static void ResetShared() {
    IDManager::allObjects.clear();
    Cell::c = nullptr;
    PlayerStats::ps = nullptr;
    engine::Network::SetOverride(std::nullopt);
  }
  static void SetEnv(const char* name, const char* value, std::optional<std::string>& saved) {
    if (const char* old = std::getenv(name)) saved = old;
    setenv(name, value, 1);
  }
  static void RestoreEnv(const char* name, const std::optional<std::string>& saved) {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  TempFolder own_prefs_;
  std::optional<std::string> saved_locale_;
  std::optional<std::string> saved_zone_;
};

}  // namespace farm
