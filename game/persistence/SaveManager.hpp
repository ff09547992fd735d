// SaveManager: the storage client and the save document. At start it waits for the network,
// gets a token or reuses the stored one, downloads the saved game and rebuilds it element by
// element behind the loading screen; on every pause, on quit and on onSaveGame it writes the
// whole game into one XML document and hands it to an upload that runs off the main thread; the
// answer is taken at a later frame. A running game also saves by itself when
// its document changed and half a minute has passed since the last save. A save that fails shows
// the not-connected or error overlay until one gets through; while it shows, the game tries
// again every ten seconds. Another game holding the device's game lock leaves this one idle.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Buildable.hpp"
#include "game/persistence/SaveAnswer.hpp"
#include "game/persistence/SaveUpload.hpp"

namespace engine {
class Preferences;
}

namespace farm {

class StorageTransport;

class SaveManager : public engine::ComponentOf<SaveManager> {
 public:
  static constexpr const char* kTypeName = "SaveManager";
  // Where the service listens unless the program says otherwise.
  static constexpr const char* kDefaultBaseAddress = "http://127.0.0.1:3005";
  static constexpr const char* kDataKey = "Data";
  // A downloaded save that could not be rebuilt whole is kept here before it is overwritten.
  static constexpr const char* kKeptKey = "DataKept";
  static constexpr const char* kTokenKey = "Token";
  // Every token the service stopped knowing, oldest first, one a line: a player cut off by a
  // service restored from an old backup can be given their farm back.
  static constexpr const char* kRevokedTokensKey = "TokenRevoked";
  // A save that did not get through is tried again this long after.
  static constexpr float kSaveRetrySeconds = 10;
  // A running game saves by itself this long after its last save, if its document changed.
  static constexpr float kAutoSaveSeconds = 30;

  SaveManager();

  // The endpoints, each the base address and its path; the scene may override them.
  std::string newUser;
  std::string newKey;
  std::string getData;
  std::string writeData;
  // The player's token, empty until known. Never logged.
  std::string Token;

  // The objects on the plot in the order their placement was confirmed.
  std::vector<engine::Ref<Buildable>> buildables;
  // Every catalogue record, in catalogue order, taken at the first frame.
  std::vector<const BuildableObject*> buildableObjects;
  // The last document written or downloaded.
  std::string saveString;
  // The loading screen's text: it counts the elements rebuilt.
  engine::Ref<engine::Text> LoadingT;

  void OnFirstFrame() override;
  void OnPause(bool pause) override;
  void OnQuit() override;

  // The start routine: waits for the network, then a first start or a download.
  void Starting();
  // True when a token is stored (it is then in Token); otherwise starts GetToken.
  bool CheckToken();
  // Gets a new token and its storage key, one frame apart.
  engine::Routine GetToken();
  // Downloads the saved game and starts its rebuild.
  void Load();
  // Writes the game into a document and starts its upload, once the token and the game are
  // there; one asked for while an upload is in flight follows it with the newest document.
  void Save();
  // False (and the error overlay) when the answer is the service's failure text.
  bool ErrorCheck(const std::string& responce);
  // Rebuilds the game from a document text, one element per frame.
  engine::Routine Loader(std::string file);

  // The whole game as document text (what Save uploads).
  std::string BuildDocument() const;

  // What the dumps and the loading screen show.
  bool gameLoaded() const { return game_loaded_; }
  // The game started with nothing saved (a first start, or no game under the key yet).
  bool freshGame() const { return fresh_game_; }
  bool tokenKnown() const { return !Token.empty(); }
  bool notConnectedShown() const { return not_connected_shown_; }
  bool errorShown() const { return error_shown_; }
  // A save is waiting to be uploaded (not yet allowed, or failed).
  bool saveWaiting() const { return save_pending_; }
  // An upload is in flight, or its answer is not yet taken.
  bool uploading() const { return uploads_slot_.uploader && uploads_slot_.uploader->Busy(); }
  // Waits for the upload in flight and whatever follows it, taking their answers at once.
  void FinishUploads();
  // Waits for the upload in flight to have its answer, which the next frame takes.
  void WaitForAnswer() const {
    if (uploading()) uploads_slot_.uploader->WaitFinished();
  }
  // The last document the service took, and how many it took in this run.
  const std::string& savedDocument() const { return saved_document_; }
  std::size_t uploads() const { return uploads_; }
  // Another game on this device holds the game lock: this one neither loads nor saves.
  bool otherGameOpen() const { return other_game_; }
  // Elements of the downloaded game this run could not rebuild, written back as they were read.
  std::size_t keptElements() const;
  std::size_t elementsDone() const { return elements_done_; }
  std::size_t elementsTotal() const { return elements_total_; }
  // A downloaded game is being rebuilt behind the loading screen.
  bool rebuilding() const { return elements_total_ > 0 && !game_loaded_; }

  template <class V>
  void Fields(V& v) {
    v("newUser", newUser);
    v("newKey", newKey);
    v("getData", getData);
    v("writeData", writeData);
    v("LoadingT", LoadingT);
  }

 private:
  SaveAnswer Post(const std::string& url, const engine::HttpClient::Form& form);
  engine::Preferences* preferences() const;
  void ShowNotConnected(bool show);
  void ShowError(bool show);
  void AddObject(Buildable* build);
  void RemoveObject(Buildable* build);
  void OnGameLoaded();
  void RetrySave();
  // Saves when the document differs from the one last taken; the next check half a minute on.
  void AutoSave();
  void ScheduleRetry();
  // True once this game holds the game lock; waits (or shows who holds it) otherwise.
  bool GameLockHeld();
  void RetryToken();
  // Keeps `Token` under kRevokedTokensKey, then forgets it.
  void RevokeToken();
  // The rebuild could not start: nothing may overwrite the remote save.
  void FailLoad(const std::string& why);
  // Restores one element; the reason when it can't be read.
  std::string Restore(const pugi::xml_node& element);
  std::string RestoreRecordElement(const pugi::xml_node& element);
  std::string RestoreAnimal(const pugi::xml_node& element);
  std::string RestoreTask(const pugi::xml_node& element);
  std::string RestorePlain(const pugi::xml_node& element);
  // A reason an element can't be rebuilt that lies in this run, not in the element: a record,
  // item or template this game doesn't have, or a bed that didn't come back. Such an element is
  // kept (Keep) rather than dropped.
  std::string NotHere(std::string why);
  // Keeps an element the rebuild could not use, to be written back; false for elements that
  // are not the player's belongings (stats, terrain, tasks, unknown names).
  bool Keep(const pugi::xml_node& element);
  const BuildableObject* FindRecord(std::string_view name) const;
  bool FreeBedAt(engine::Vec2 point) const;
  bool SaveAllowed() const;
  void ShowProgress();
  // Starts the upload of `document` (the kept download first, if there is one), or keeps it
  // to follow the upload in flight.
  void UploadGame(std::string document);
  SaveUploader& uploader();
  // Takes the upload's answers at the frames after it started.
  engine::Routine AwaitUploads();
  // What follows a save's answer: the overlays, the retry, the next upload.
  void TakeAnswer(UploadOutcome answer);

  EventSubscriptions events_;
  bool fresh_game_ = false;
  bool game_loaded_ = false;
  bool load_failed_ = false;
  bool key_ready_ = false;
  bool save_pending_ = false;
  bool retry_scheduled_ = false;
  bool not_connected_shown_ = false;
  bool error_shown_ = false;
  bool other_game_ = false;
  // The element being rebuilt failed for a reason NotHere gave.
  bool not_here_ = false;
  // Game time of the last upload tried.
  double last_save_at_ = 0;
  std::string saved_document_;
  std::size_t uploads_ = 0;
  // What the rebuild kept, each element a document of its own: inventory cells (written after
  // the inventory) and objects of the plot (after the objects).
  std::vector<std::shared_ptr<const pugi::xml_document>> kept_cells_;
  std::vector<std::shared_ptr<const pugi::xml_document>> kept_objects_;
  // The downloaded text, while elements of it were skipped and it is not yet kept.
  std::string unsaved_download_;
  std::size_t elements_done_ = 0;
  std::size_t elements_total_ = 0;
  // The newest document asked for while an upload was in flight.
  std::optional<std::string> next_upload_;
  bool awaiting_uploads_ = false;
  // Last: its worker goes (joined) before anything it reports to.
  UploaderSlot uploads_slot_;
};

}  // namespace farm
