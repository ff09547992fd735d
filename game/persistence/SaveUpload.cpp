#include "game/persistence/SaveUpload.hpp"

#include <string_view>
#include <utility>

#include "engine/platform/Log.hpp"
#include "game/persistence/SaveAnswer.hpp"
#include "game/persistence/SaveManager.hpp"

namespace farm {

namespace {

// The browser build has no threads: its upload runs in place, as its request waits anyway.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kInPlace = true;
#else
constexpr bool kInPlace = false;
#endif

using Result = UploadOutcome::Result;

// What an answer that is not a text to go on with makes of the upload, logged as the storage
// client logs it (`request` names what went unanswered); Saved for a text.
Result Checked(const SaveAnswer& answer, const char* request) {
  if (!answer.Arrived()) {
    engine::Log::Line(std::string("Storage: no answer to ") + request + " (" + answer.text + ")");
    return Result::NoAnswer;
  }
  if (answer.kind == SaveAnswer::Kind::Failure) {
    engine::Log::Line("ERROR");
    return Result::Failure;
  }
  return Result::Saved;
}

}  // namespace

UploadOutcome RunUpload(StorageTransport& transport, const UploadJob& job,
                        const std::function<void()>& document_sent) {
  UploadOutcome outcome;
  bool key_ready = job.keyReady;
  // Makes sure `key` exists, then writes `document` under it.
  const auto upload = [&](const char* key, const std::string& document,
                          const std::function<void()>& sent) {
    const bool main_key = std::string_view(key) == SaveManager::kDataKey;
    if (!main_key || !key_ready) {
      const SaveAnswer made =
          SaveAnswer::From(transport.Post(job.newKeyUrl, {{"token", job.token}, {"key", key}}));
      if (const Result r = Checked(made, "the new key request"); r != Result::Saved) return r;
      if (main_key) key_ready = outcome.keyMade = true;
    }
    const SaveAnswer written = SaveAnswer::From(transport.Post(
        job.writeDataUrl, {{"token", job.token}, {"key", key}, {"data", document}}, sent));
    if (const Result r = Checked(written, "the save"); r != Result::Saved) return r;
    if (main_key) engine::Log::Line("SaveTo Server \n" + document + "\n\n" + written.text);
    return Result::Saved;
  };
  // A document that could not be rebuilt whole is kept before the first save drops its rest.
  if (!job.keptDownload.empty()) {
    outcome.result = upload(SaveManager::kKeptKey, job.keptDownload, {});
    if (outcome.result != Result::Saved) return outcome;
    outcome.keptStored = true;
  }
  outcome.result = upload(SaveManager::kDataKey, job.document, document_sent);
  return outcome;
}

SaveUploader::SaveUploader(StorageTransport& transport) : transport_(transport) {
  if (!kInPlace) worker_ = std::thread([this] { Work(); });
}

SaveUploader::~SaveUploader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SaveUploader::Start(UploadJob job) {
  if (kInPlace) {
    busy_ = true;
    sent_ = true;
    UploadOutcome outcome = RunUpload(transport_, job, {});
    outcome.document = std::move(job.document);
    outcome_ = std::move(outcome);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = true;
    sent_ = false;
    job_ = std::move(job);
  }
  changed_.notify_all();
}

bool SaveUploader::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

std::optional<UploadOutcome> SaveUploader::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!outcome_) return std::nullopt;
  std::optional<UploadOutcome> taken = std::move(outcome_);
  outcome_.reset();
  busy_ = false;
  return taken;
}

UploadOutcome SaveUploader::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return outcome_.has_value() || !busy_; });
  UploadOutcome taken = outcome_ ? std::move(*outcome_) : UploadOutcome{};
  outcome_.reset();
  busy_ = false;
  return taken;
}

void SaveUploader::WaitSent() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return sent_ || outcome_.has_value() || !busy_; });
}

void SaveUploader::WaitFinished() const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return outcome_.has_value() || !busy_; });
}

void SaveUploader::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // The upload in flight is finished before the worker stops: its answer is on its way.
    changed_.wait(lock, [this] { return stopping_ || job_.has_value(); });
    if (!job_) return;
    UploadJob job = std::move(*job_);
    job_.reset();
    lock.unlock();
    UploadOutcome outcome = RunUpload(transport_, job, [this] {
      {
        std::lock_guard<std::mutex> sent_lock(mutex_);
        sent_ = true;
      }
      changed_.notify_all();
    });
    outcome.document = std::move(job.document);
    lock.lock();
    outcome_ = std::move(outcome);
    changed_.notify_all();
  }
}

}  // namespace farm
