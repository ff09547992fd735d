#include "game/persistence/SaveManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/GameLock.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Network.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/time/Culture.hpp"
#include "engine/time/DateTimeText.hpp"
#include "game/core/EventsManager.hpp"
#include "game/core/IDManager.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/inventory/InventoryManager.hpp"
#include "game/persistence/SaveDocumentReader.hpp"
#include "game/persistence/SaveText.hpp"
#include "game/persistence/SaveValues.hpp"
#include "game/persistence/StorageTransport.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/progression/UIManager.hpp"
#include "game/tasks/QuestManager.hpp"

namespace farm {

namespace {

constexpr const char* kNewUserPath = "/api/user_storage/new_user";
constexpr const char* kNewKeyPath = "/api/user_storage/new_key";
constexpr const char* kGetDataPath = "/api/user_storage/get_data";
constexpr const char* kWriteDataPath = "/api/user_storage/write_data";
// What the service may hold under the key instead of a document: the game starts fresh.
constexpr std::string_view kNoGameYet = "json ready";

// The template a record sells, carrying the record as the shop's buttons make it carry it (they
// do so at the first frame), so that an object rebuilt from it knows its record and the next
// save names it, even for a record that no shop panel sells.
Buildable* TemplateOf(const BuildableObject& record) {
  Buildable* b = record.objectTemplate.get();
  if (b != nullptr) b->buildableObject = &record;
  return b;
}

// Values the game never writes and could not hold are unreadable like a value that does not
// parse. No plot reaches this far from its centre, and far beyond it positions lose the
// precision that placement and drawing need (infinities break both).
constexpr float kMaxCoordinate = 1e6f;
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

bool IsRecordElement(std::string_view name) {
  return name == "BuildableObject" || name == "Plant" || name == "Building";
}

bool IsObjectElement(std::string_view name) {
  return IsRecordElement(name) || name == "Animal" || name == "Decoraion" || name == "Tree";
}

bool IsCellElement(std::string_view name) {
  return name == "Item" || name == "FromShop";
}

// A purchase still being placed has been paid for but is not on the plot: the document gives
// its price back to the player, as its cancel would, so a game that ends before the tick (a
// quit, or a phone ending the game in the background) loses neither the object nor its price.
// A move or an item taken from the inventory cost nothing here.
void ReturnUnplacedPurchase(pugi::xml_node stats) {
  const BuildingManager* placement = BuildingManager::instance.get();
  if (!stats || placement == nullptr || placement->currentBuilding() == nullptr ||
      placement->moving() || placement->price() <= 0) {
    return;
  }
  pugi::xml_attribute number = stats.attribute(placement->crystal() ? "Crystals" : "Money");
  const std::optional<std::int32_t> held = ReadInteger(number.value());
  if (!held) return;
  // Kept within the range the reader takes, as the player's own numbers are.
  const std::int64_t back =
      std::min<std::int64_t>(static_cast<std::int64_t>(*held) + placement->price(),
                             std::numeric_limits<std::int32_t>::max());
  number.set_value(IntegerText(back).c_str());
}

void AppendKept(pugi::xml_node data,
                const std::vector<std::shared_ptr<const pugi::xml_document>>& kept) {
  for (const auto& element : kept) data.append_copy(element->first_child());
}

// Attribute readers for the rebuild: each sets `error` (once) when the value can't be used.
class ElementReader {
 public:
  explicit ElementReader(const pugi::xml_node& element) : element_(element) {}

  const std::string& error() const { return error_; }

  const char* Text(const char* name) {
    const pugi::xml_attribute attribute = element_.attribute(name);
    if (!attribute) {
      Fail(std::string("no \"") + name + "\"");
      return "";
    }
    return attribute.value();
  }
  std::int32_t Integer(const char* name) { return Read(name, ReadInteger(Text(name)), 0); }
  // A whole number from 0 to `most`: the player's numbers, a task's counts.
  std::int32_t Count(const char* name, std::int32_t most = kMaxCount) {
    const std::int32_t value = Integer(name);
    if (value < 0 || value > most) OutOfRange(name, "0 to " + std::to_string(most));
    return value;
  }
  bool Boolean(const char* name) { return Read(name, ReadBoolean(Text(name)), false); }
  engine::Vec2 Point(const char* x, const char* y) { return {Coordinate(x), Coordinate(y)}; }
  // Production times: the culture-independent round-trip form.
  engine::DateTime RoundTrip(const char* name) {
    return Read(name, engine::ParseRoundTrip(Text(name)), engine::DateTime());
  }
  // Crop and animal times: the device's culture (its own form or the round-trip one).
  engine::DateTime CultureTime(const char* name) {
    return Read(name, engine::Culture::Current().Parse(Text(name)), engine::DateTime());
  }

 private:
  template <class T>
  T Read(const char* name, std::optional<T> value, T fallback) {
    if (value) return *value;
    if (error_.empty() && element_.attribute(name))
      Fail(std::string("bad \"") + name + "\": \"" + element_.attribute(name).value() + "\"");
    return fallback;
  }
  float Coordinate(const char* name) {
    const float value = Read(name, ReadSingle(Text(name)), 0.0f);
    if (!(std::fabs(value) <= kMaxCoordinate)) OutOfRange(name, "-1000000 to 1000000");
    return value;
  }
  void OutOfRange(const char* name, const std::string& range) {
    Fail(std::string("\"") + name + "\" out of range: \"" + element_.attribute(name).value() +
         "\" (" + range + ")");
  }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  const pugi::xml_node& element_;
  std::string error_;
};

// An object element's values, read as its restore reads them: an element whose record this run
// lacks is written back only when they could be used. One that holds a value the game can't
// (an infinite coordinate, a time past the calendar) is skipped whatever its record.
std::string ValueError(const pugi::xml_node& element) {
  ElementReader read(element);
  if (std::string_view(element.name()) == "Plant") {
    read.Point("PX", "PY");
    for (const char* time :
         {"PlantedTime", "EndTime", "SproutTime", "TimeLeftDT", "MatureTime", "DryTime"})
      read.CultureTime(time);
  } else {
    read.Point("X", "Y");
    if (std::string_view(element.name()) == "Building") {
      read.RoundTrip("BuildedTime");
      read.RoundTrip("EndTime");
    }
  }
  return read.error();
}

}  // namespace

SaveManager::SaveManager() {
  const std::string base = kDefaultBaseAddress;
  newUser = base + kNewUserPath;
  newKey = base + kNewKeyPath;
  getData = base + kGetDataPath;
  writeData = base + kWriteDataPath;
}

void SaveManager::OnFirstFrame() {
  // The program's storage address replaces the default ones; the scene's own choices stay.
  if (const auto* transport = scene().Service<StorageTransport>()) {
    const std::string fallback = kDefaultBaseAddress;
    const std::string& base = transport->BaseAddress();
    for (auto [field, path] :
         {std::pair{&newUser, kNewUserPath}, std::pair{&newKey, kNewKeyPath},
          std::pair{&getData, kGetDataPath}, std::pair{&writeData, kWriteDataPath}}) {
      if (*field == fallback + path) *field = base + path;
    }
  }
  buildableObjects.clear();
  for (engine::Asset* asset : IDManager::allObjects) {
    if (const auto* record = dynamic_cast<const BuildableObject*>(asset))
      buildableObjects.push_back(record);
  }
  events_.Add(EventsManager::onBuilded, this, &SaveManager::AddObject);
  events_.Add(EventsManager::DeleteBuildableHandler, this, &SaveManager::RemoveObject);
  events_.Add(EventsManager::onSaveGame, this, &SaveManager::Save);
  events_.Add(EventsManager::GameLoadedHandler, this, &SaveManager::OnGameLoaded);
  CallLater(1, &SaveManager::Starting);
}

void SaveManager::OnPause(bool pause) {
  if (!pause) return;
  Save();
  // A phone may end a game in the background at any moment: before the hook returns, the
  // newest document has left the process (after the upload in flight, if there was one).
  while (next_upload_ && uploading()) TakeAnswer(uploads_slot_.uploader->Wait());
  if (uploading()) uploads_slot_.uploader->WaitSent();
}

void SaveManager::OnQuit() {
  Save();
  FinishUploads();
}

void SaveManager::FinishUploads() {
  while (uploading()) TakeAnswer(uploads_slot_.uploader->Wait());
}

// ---- The bus.

void SaveManager::AddObject(Buildable* build) {
  if (build != nullptr) buildables.emplace_back(build);
}

void SaveManager::RemoveObject(Buildable* build) {
  const auto found = std::find_if(buildables.begin(), buildables.end(),
                                  [build](const engine::Ref<Buildable>& b) { return b == build; });
  if (found != buildables.end()) buildables.erase(found);
}

void SaveManager::OnGameLoaded() {
  if (game_loaded_) return;
  game_loaded_ = true;
  last_save_at_ = scene().time().time;
  CallLater(kAutoSaveSeconds, &SaveManager::AutoSave);
  if (save_pending_) Save();
}

// ---- Requests.

engine::Preferences* SaveManager::preferences() const {
  return scene().Service<engine::Preferences>();
}

SaveAnswer SaveManager::Post(const std::string& url, const engine::HttpClient::Form& form) {
  if (auto* transport = scene().Service<StorageTransport>())
    return SaveAnswer::From(transport->Post(url, form));
  StorageTransport fallback(kDefaultBaseAddress);
  return SaveAnswer::From(fallback.Post(url, form));
}

bool SaveManager::ErrorCheck(const std::string& responce) {
  if (responce != kStorageFailure) return true;
  engine::Log::Line("ERROR");
  ShowError(true);
  return false;
}

void SaveManager::ShowNotConnected(bool show) {
  not_connected_shown_ = show;
  if (UIManager* ui = UIManager::ui.get()) ui->NotConnectedWarn(show);
}

void SaveManager::ShowError(bool show) {
  error_shown_ = show;
  UIManager* ui = UIManager::ui.get();
  if (ui == nullptr) return;
  // Once the game plays, a failure is a save's, which is tried again on its own: the overlay
  // says so rather than asking for a restart that would lose it.
  if (show && game_loaded_ && !load_failed_) {
    ui->SaveError(true);
  } else {
    ui->Error(show);
  }
}

// ---- Start.

bool SaveManager::GameLockHeld() {
  const auto* lock = scene().Service<engine::GameLock>();
  if (lock == nullptr) return true;
  switch (lock->state()) {
    case engine::GameLock::State::Held:
      return true;
    case engine::GameLock::State::Pending:
      // The browser answers within a moment.
      CallLater(0.1f, &SaveManager::Starting);
      return false;
    case engine::GameLock::State::HeldElsewhere:
      break;
  }
  if (!other_game_) {
    other_game_ = true;
    engine::Log::Line(
        "Storage: another game on this device holds the farm; nothing is loaded "
        "or saved");
    if (UIManager* ui = UIManager::ui.get())
      ui->OtherGameWarn(true, engine::GameLock::HeldElsewhereText());
  }
  return false;
}

void SaveManager::Starting() {
  if (!GameLockHeld()) return;
  if (!engine::Network::Reachable()) {
    ShowNotConnected(true);
    CallLater(1, &SaveManager::Starting);
    return;
  }
  ShowNotConnected(false);
  if (CheckToken()) {
    Load();
  } else {
    // A fresh game starts with the scene's state while the token request finishes.
    fresh_game_ = true;
    EventsManager::GameLoaded();
  }
}

bool SaveManager::CheckToken() {
  engine::Preferences* prefs = preferences();
  const bool stored = prefs != nullptr && prefs->HasKey(kTokenKey);
  engine::Log::Line(stored ? "True" : "False");
  if (stored) {
    Token = prefs->GetString(kTokenKey);
    key_ready_ = true;
    return true;
  }
  StartRoutine(GetToken());
  return false;
}

engine::Routine SaveManager::GetToken() {
  const SaveAnswer user = Post(newUser, {});
  co_await engine::NextFrame();
  // No answer, or the service's failure text, is no token: keeping it would make every
  // later save fail and lose the game at the next start.
  if (user.kind != SaveAnswer::Kind::Text || user.text.empty()) {
    engine::Log::Line(user.kind == SaveAnswer::Kind::Failure
                          ? "ERROR"
                          : "Storage: no answer to the new player request (" + user.text + ")");
    ShowNotConnected(true);
    CallLater(1, &SaveManager::RetryToken);
    co_return;
  }
  ShowNotConnected(false);
  Token = user.text;
  const SaveAnswer key = Post(newKey, {{"token", Token}, {"key", kDataKey}});
  if (key.kind == SaveAnswer::Kind::Text) {
    key_ready_ = true;
    engine::Log::Line(key.text);
  } else if (key.kind == SaveAnswer::Kind::Failure) {
    ErrorCheck(key.text);
  }
  if (engine::Preferences* prefs = preferences()) prefs->SetString(kTokenKey, Token);
  if (save_pending_) Save();
}

void SaveManager::RetryToken() {
  if (Token.empty()) StartRoutine(GetToken());
}

void SaveManager::Load() {
  const SaveAnswer answer = Post(getData, {{"token", Token}, {"key", kDataKey}});
  if (!answer.Arrived()) {
    // As with no network: the not-connected overlay, and the start routine again in a second.
    load_failed_ = true;
    engine::Log::Line("Storage: no answer to the download (" + answer.text + ")");
    ShowNotConnected(true);
    CallLater(1, &SaveManager::Starting);
    return;
  }
  if (!ErrorCheck(answer.text)) {
    load_failed_ = true;
    ShowNotConnected(false);
    return;
  }
  saveString = answer.text;
  if (saveString == kInvalidTokenText) {
    // The service doesn't know the token: a new player starts; the old storage is abandoned.
    RevokeToken();
    Starting();
  } else {
    StartRoutine(Loader(saveString));
  }
  engine::Log::Line("Loading\n" + saveString);
  ShowNotConnected(false);
}

void SaveManager::RevokeToken() {
  if (engine::Preferences* prefs = preferences()) {
    std::string revoked = prefs->GetString(kRevokedTokensKey);
    if (!Token.empty() && ("\n" + revoked + "\n").find("\n" + Token + "\n") == std::string::npos)
      revoked += (revoked.empty() ? "" : "\n") + Token;
    // Kept before the token goes, in the same owner-only store.
    prefs->SetString(kRevokedTokensKey, revoked);
    prefs->DeleteKey(kTokenKey);
  }
  Token.clear();
  key_ready_ = false;
}

// ---- Saving.

bool SaveManager::SaveAllowed() const {
  return !Token.empty() && game_loaded_ && !load_failed_ && !other_game_;
}

std::string SaveManager::BuildDocument() const {
  pugi::xml_document document;
  pugi::xml_node data = document.append_child("DATA");
  if (PlayerStats::ps != nullptr) ReturnUnplacedPurchase(PlayerStats::ps->GetElement(data));
  if (Cell::c != nullptr) Cell::c->GetElement(data);
  if (QuestManager::qm != nullptr) QuestManager::qm->GetElement(data);
  if (const InventoryManager* inventory = InventoryManager::instance.get())
    inventory->GetElement(data);
  AppendKept(data, kept_cells_);
  for (const engine::Ref<Buildable>& b : buildables) {
    if (!b) continue;
    // Without its record an object could never be rebuilt: an element with an empty record
    // name is refused by every later start.
    if (b->buildableObject == nullptr) {
      engine::Log::Line("Saving: \"" + b->object().name() +
                        "\" has no catalogue record and is left out");
      continue;
    }
    b->GetElement(data);
  }
  AppendKept(data, kept_objects_);
  return PrintSaveDocument(document);
}

std::size_t SaveManager::keptElements() const {
  return kept_cells_.size() + kept_objects_.size();
}

void SaveManager::Save() {
  if (!SaveAllowed()) {
    // After a failed download nothing may replace the remote save with a fresh game, and a
    // game that another one holds never saves.
    if (!load_failed_ && !other_game_) save_pending_ = true;
    return;
  }
  saveString = BuildDocument();
  UploadGame(saveString);
}

void SaveManager::ScheduleRetry() {
  if (retry_scheduled_) return;
  retry_scheduled_ = true;
  CallLater(kSaveRetrySeconds, &SaveManager::RetrySave);
}

void SaveManager::RetrySave() {
  retry_scheduled_ = false;
  if (save_pending_) Save();
}

// "Changed" is the printed document differing from the one the service last took: a crop's
// time left moves on while it grows, so a growing farm saves every half minute and a farm at
// rest never does.
void SaveManager::AutoSave() {
  const double since = scene().time().time - last_save_at_;
  if (since + 1e-3 < kAutoSaveSeconds) {
    CallLater(static_cast<float>(kAutoSaveSeconds - since), &SaveManager::AutoSave);
    return;
  }
  CallLater(kAutoSaveSeconds, &SaveManager::AutoSave);
  // A failed save is already tried again on its own schedule, and one in flight is a save.
  if (save_pending_ || uploading() || !SaveAllowed()) return;
  std::string document = BuildDocument();
  if (document == saved_document_) {
    last_save_at_ = scene().time().time;
    return;
  }
  saveString = std::move(document);
  UploadGame(saveString);
}

void SaveManager::UploadGame(std::string document) {
  last_save_at_ = scene().time().time;
  if (uploading()) {
    // One upload at a time; only the newest waiting document follows it.
    next_upload_ = std::move(document);
    return;
  }
  if (!engine::Network::Reachable()) {
    // No request that can only wait for its time-out.
    engine::Log::Line("Storage: no network, the save waits");
    ShowNotConnected(true);
    save_pending_ = true;
    ScheduleRetry();
    return;
  }
  UploadJob job;
  job.token = Token;
  job.newKeyUrl = newKey;
  job.writeDataUrl = writeData;
  job.keyReady = key_ready_;
  job.keptDownload = unsaved_download_;
  job.document = std::move(document);
  uploader().Start(std::move(job));
  if (!awaiting_uploads_) StartRoutine(AwaitUploads());
}

SaveUploader& SaveManager::uploader() {
  UploaderSlot& slot = uploads_slot_;
  if (!slot.uploader) {
    StorageTransport* transport = scene().Service<StorageTransport>();
    if (transport == nullptr) {
      slot.ownTransport = std::make_unique<StorageTransport>(kDefaultBaseAddress);
      transport = slot.ownTransport.get();
    }
    slot.uploader = std::make_unique<SaveUploader>(*transport);
  }
  return *slot.uploader;
}

engine::Routine SaveManager::AwaitUploads() {
  awaiting_uploads_ = true;
  while (uploading()) {
    co_await engine::NextFrame();
    if (std::optional<UploadOutcome> answer = uploads_slot_.uploader->Take())
      TakeAnswer(std::move(*answer));
  }
  awaiting_uploads_ = false;
}

void SaveManager::TakeAnswer(UploadOutcome answer) {
  if (answer.keyMade) key_ready_ = true;
  if (answer.keptStored) unsaved_download_.clear();
  switch (answer.result) {
    case UploadOutcome::Result::Saved:
      saved_document_ = std::move(answer.document);
      ++uploads_;
      save_pending_ = false;
      // The save got through: whatever an earlier failed one showed goes.
      ShowNotConnected(false);
      ShowError(false);
      break;
    case UploadOutcome::Result::NoAnswer:
      save_pending_ = true;
      ShowNotConnected(true);
      break;
    case UploadOutcome::Result::Failure:
      save_pending_ = true;
      ShowError(true);
      break;
  }
  if (next_upload_) {
    std::string next = std::move(*next_upload_);
    next_upload_.reset();
    UploadGame(std::move(next));
  } else if (save_pending_) {
    ScheduleRetry();
  }
}

// ---- Rebuild.

void SaveManager::FailLoad(const std::string& why) {
  load_failed_ = true;
  engine::Log::Line("Loading failed: " + why);
  ShowError(true);
}

engine::Routine SaveManager::Loader(std::string file) {
  if (file == kNoGameYet || file.empty()) {
    // Nothing saved under the key yet: a fresh game, as at a first start.
    load_failed_ = false;
    fresh_game_ = true;
    EventsManager::GameLoaded();
    co_return;
  }
  pugi::xml_document document;
  if (const std::string why = ParseSaveDocument(file, document); !why.empty()) {
    FailLoad(why);
    co_return;
  }
  const pugi::xml_node data = document.document_element();
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node element = data.first_child(); element; element = element.next_sibling()) {
    if (element.type() == pugi::node_element) elements.push_back(element);
  }
  elements_total_ = elements.size();
  elements_done_ = 0;
  ShowProgress();
  if (PlayerStats::ps != nullptr) PlayerStats::ps->SuspendBuildRewards(true);
  bool skipped = false;
  for (const pugi::xml_node& element : elements) {
    if (IsRecordElement(element.name())) {
      co_await engine::NextFrame();
      co_await engine::NextFrame();
    }
    not_here_ = false;
    const std::string why = Restore(element);
    if (!why.empty()) {
      if (not_here_ && Keep(element)) {
        engine::Log::Line(std::string("Loading: kept \"") + element.name() +
                          "\" as it was read: " + why);
      } else {
        skipped = true;
        engine::Log::Line(std::string("Loading: skipped \"") + element.name() + "\": " + why);
      }
    }
    ++elements_done_;
    ShowProgress();
    co_await engine::NextFrame();
  }
  if (PlayerStats::ps != nullptr) PlayerStats::ps->SuspendBuildRewards(false);
  if (skipped) unsaved_download_ = file;
  load_failed_ = false;
  EventsManager::GameLoaded();
}

void SaveManager::ShowProgress() {
  if (LoadingT) {
    LoadingT->text =
        "Загрузка... " + std::to_string(elements_done_) + " из " + std::to_string(elements_total_);
  }
}

std::string SaveManager::NotHere(std::string why) {
  not_here_ = true;
  return why;
}

bool SaveManager::Keep(const pugi::xml_node& element) {
  const std::string_view name = element.name();
  auto* kept = IsObjectElement(name) ? &kept_objects_
               : IsCellElement(name) ? &kept_cells_
                                     : nullptr;
  if (kept == nullptr) return false;
  auto copy = std::make_shared<pugi::xml_document>();
  copy->append_copy(element);
  kept->push_back(std::move(copy));
  return true;
}

const BuildableObject* SaveManager::FindRecord(std::string_view name) const {
  for (const BuildableObject* record : buildableObjects) {
    if (record->name() == name) return record;
  }
  return nullptr;
}

bool SaveManager::FreeBedAt(engine::Vec2 point) const {
  const auto* physics = scene().Service<engine::PhysicsWorld>();
  if (physics == nullptr) return false;
  for (engine::Collider* collider : physics->OverlapPoint(scene(), point)) {
    const auto* bed = collider->object().GetComponent<PlantBase>();
    if (bed != nullptr && !bed->OccupedBy) return true;
  }
  return false;
}

std::string SaveManager::Restore(const pugi::xml_node& element) {
  const std::string_view name = element.name();
  if (IsRecordElement(name)) return RestoreRecordElement(element);
  if (name == "PlayerStats") {
    if (PlayerStats::ps == nullptr) return "no player stats in the scene";
    ElementReader read(element);
    const std::int32_t money = read.Count("Money");
    const std::int32_t crystals = read.Count("Crystals");
    const std::int32_t level = read.Count("Level");
    const std::int32_t exp = read.Count("Exp");
    if (!read.error().empty()) return read.error();
    PlayerStats::ps->Load(money, crystals, exp, level);
    return "";
  }
  if (name == "CScaFact") {
    if (Cell::c == nullptr) return "no terrain in the scene";
    const std::optional<std::int32_t> value = ReadInteger(element.text().get());
    if (!value) return std::string("bad scale \"") + element.text().get() + "\"";
    if (*value < 0 || *value > Cell::kMaxScaleFactor - Cell::c->ScaleFactor) {
      return std::string("scale out of range: \"") + element.text().get() +
             "\" (the terrain grows to " + std::to_string(Cell::kMaxScaleFactor) + " at most)";
    }
    Cell::c->Scale(*value);
    return "";
  }
  if (name == "Task") return RestoreTask(element);
  if (name == "Item" || name == "FromShop") {
    InventoryManager* inventory = InventoryManager::instance.get();
    if (inventory == nullptr) return "no inventory in the scene";
    const std::size_t before = inventory->Objects.size();
    inventory->Load(element);
    if (inventory->Objects.size() == before) return NotHere("no such item");
    return "";
  }
  if (name == "Animal") return RestoreAnimal(element);
  if (name == "Decoraion" || name == "Tree") return RestorePlain(element);
  return "not an element of the game";
}

std::string SaveManager::RestoreRecordElement(const pugi::xml_node& element) {
  ElementReader read(element);
  const char* record_name = read.Text("BuildableObject");
  if (!read.error().empty()) return read.error();
  // This run can't place it: written back as read, if what it holds could be read.
  const auto not_here = [this, &element](std::string why) {
    std::string error = ValueError(element);
    return error.empty() ? NotHere(std::move(why)) : error;
  };
  const BuildableObject* record = FindRecord(record_name);
  if (record == nullptr) return not_here(std::string("no record \"") + record_name + "\"");
  Buildable* b = TemplateOf(*record);
  if (b == nullptr) return not_here(std::string("record \"") + record_name + "\" has no template");
  BuildingManager* manager = BuildingManager::instance.get();
  if (manager == nullptr) return "no placement controller in the scene";
  engine::Log::Line(b->object().name());
  switch (b->type()) {
    case Buildable::Type::Plant: {
      const engine::Vec2 bed = read.Point("PX", "PY");
      const engine::DateTime planted = read.CultureTime("PlantedTime");
      const engine::DateTime end = read.CultureTime("EndTime");
      const engine::DateTime sprout = read.CultureTime("SproutTime");
      const engine::DateTime left = read.CultureTime("TimeLeftDT");
      const engine::DateTime mature = read.CultureTime("MatureTime");
      const engine::DateTime dry = read.CultureTime("DryTime");
      if (!read.error().empty()) return read.error();
      engine::Log::Line(engine::Culture::Current().FormatGeneral(end));
      if (!FreeBedAt(bed)) return NotHere("no free bed at its point");
      if (!manager->BuildPlant(*b, bed, planted, end, left, sprout, mature, dry, b->Name()))
        return "the crop could not be planted";
      return "";
    }
    case Buildable::Type::Building: {
      const engine::Vec2 pos = read.Point("X", "Y");
      const engine::DateTime built = read.RoundTrip("BuildedTime");
      const engine::DateTime end = read.RoundTrip("EndTime");
      if (!read.error().empty()) return read.error();
      if (!manager->Build(*b, pos, built, end)) return "the building could not be placed";
      return "";
    }
    case Buildable::Type::PlantBase: {
      const engine::Vec2 pos = read.Point("X", "Y");
      if (!read.error().empty()) return read.error();
      if (!manager->Build(*b, pos)) return "the bed could not be placed";
      return "";
    }
    case Buildable::Type::Decoration:
    case Buildable::Type::Animal:
      break;
  }
  return not_here(std::string("record \"") + record_name + "\" is not of this element's kind");
}

std::string SaveManager::RestoreTask(const pugi::xml_node& element) {
  ElementReader read(element);
  const std::string kind = read.Text("Name");
  read.Text("PlantName");
  read.Count("Count");
  read.Count("Collected", kMaxCount - 1);  // it counts on from here
  if (!read.error().empty()) return read.error();
  QuestManager* quests = QuestManager::qm;
  if (quests == nullptr) return "no task list in the scene";
  if (kind != "CollectPlant") return "not a collect task: \"" + kind + "\"";
  if (!quests->RoomForSavedTask()) {
    return "the task list already holds its " + std::to_string(quests->MaxTasks) + " tasks";
  }
  const FarmTask* last = quests->tasks.empty() ? nullptr : quests->tasks.back().get();
  quests->Load(element);
  const FarmTask* now = quests->tasks.empty() ? nullptr : quests->tasks.back().get();
  if (now == nullptr || now == last) return "no plant of that name";
  return "";
}

std::string SaveManager::RestoreAnimal(const pugi::xml_node& element) {
  ElementReader read(element);
  const engine::Vec2 pos = read.Point("X", "Y");
  const bool rotated = read.Boolean("Rotated");
  const char* record_name = read.Text("BuildableObject");
  const engine::DateTime built = read.CultureTime("BuildedTime");
  const engine::DateTime end = read.CultureTime("EndTime");
  if (!read.error().empty()) return read.error();
  const BuildableObject* record = FindRecord(record_name);
  Buildable* b = record != nullptr ? TemplateOf(*record) : nullptr;
  if (b == nullptr) return NotHere(std::string("no record \"") + record_name + "\"");
  BuildingManager* manager = BuildingManager::instance.get();
  if (manager == nullptr) return "no placement controller in the scene";
  if (!manager->BuildAnimal(*b, pos, built, end, rotated)) return "the animal could not be placed";
  return "";
}

std::string SaveManager::RestorePlain(const pugi::xml_node& element) {
  ElementReader read(element);
  const char* record_name = read.Text("BuildableObject");
  const engine::Vec2 pos = read.Point("X", "Y");
  if (!read.error().empty()) return read.error();
  const BuildableObject* record = FindRecord(record_name);
  Buildable* b = record != nullptr ? TemplateOf(*record) : nullptr;
  if (b == nullptr) return NotHere(std::string("no record \"") + record_name + "\"");
  if (b->type() != Buildable::Type::Decoration)
    return NotHere(std::string("record \"") + record_name + "\" is not a decoration or a tree");
  BuildingManager* manager = BuildingManager::instance.get();
  if (manager == nullptr) return "no placement controller in the scene";
  if (!manager->Build(*b, pos)) return "the object could not be placed";
  return "";
}

}  // namespace farm
