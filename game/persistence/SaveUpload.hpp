// The save's upload off the main thread: the storage client hands over a printed document and
// goes on with its frames; a worker of its own posts it (the kept download first, the storage
// key when it may not exist yet, then the document) and keeps the outcome until the main thread
// takes it at a later frame. One upload at a time; the worker is joined when the uploader goes,
// once the upload in flight has its answer (each request is bounded by the client's deadline).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/persistence/StorageTransport.hpp"

namespace farm {

// What one save sends.
struct UploadJob {
  std::string token;
  std::string newKeyUrl;
  std::string writeDataUrl;
  // The storage key is known to exist; otherwise it is made first.
  bool keyReady = false;
  // A download that could not be rebuilt whole, stored under the kept key first ("": none).
  std::string keptDownload;
  std::string document;
};

struct UploadOutcome {
  enum class Result { Saved, NoAnswer, Failure };
  Result result = Result::NoAnswer;
  // The storage key now exists.
  bool keyMade = false;
  // The kept download is stored.
  bool keptStored = false;
  // The document the job sent.
  std::string document;
};

// Runs one upload on the calling thread: what the worker does, and the browser build without
// threads does in place.
UploadOutcome RunUpload(StorageTransport& transport, const UploadJob& job,
                        const std::function<void()>& document_sent);

class SaveUploader {
 public:
  // `transport` must outlive the uploader.
  explicit SaveUploader(StorageTransport& transport);
  ~SaveUploader();
  SaveUploader(const SaveUploader&) = delete;
  SaveUploader& operator=(const SaveUploader&) = delete;

  // Starts an upload; only when not Busy.
  void Start(UploadJob job);
  // An upload was started and its outcome has not been taken.
  bool Busy() const;
  // The outcome, once the upload has finished; nothing while it runs.
  std::optional<UploadOutcome> Take();
  // Waits for the upload to finish and takes its outcome; only when Busy.
  UploadOutcome Wait();
  // Waits until the document's request has left the process (or the upload has finished).
  void WaitSent();
  // Waits until the upload has finished, leaving its outcome to be taken.
  void WaitFinished() const;

 private:
  void Work();

  StorageTransport& transport_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::optional<UploadJob> job_;
  std::optional<UploadOutcome> outcome_;
  bool busy_ = false;
  bool sent_ = false;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once the members it uses are made
};

// The storage client's uploader, made at its first upload with the scene's transport (or one
// of its own, kept as long). A copy of the client (made from a template) starts with none.
struct UploaderSlot {
  UploaderSlot() = default;
  UploaderSlot(const UploaderSlot&) {}
  UploaderSlot& operator=(const UploaderSlot&) = delete;

  std::unique_ptr<StorageTransport> ownTransport;
  std::unique_ptr<SaveUploader> uploader;  // after the transport it may use: it goes first
};

}  // namespace farm
