// What the storage service answers to each request of the game, independent of HTTP.
#include "server/StorageService.hpp"

#include <future>

#include "engine/time/DateTimeText.hpp"
#include "server/Tokens.hpp"

namespace storage {

namespace {

Answer Text(std::string_view body, int status = 200) {
  return {status, std::string(body)};
}

// A request the game would never send this way: a clear refusal.
Answer BadRequest() {
  return Text(kFailureText, 400);
}

const std::string* Field(const Form& form, std::string_view name) {
  const auto found = form.find(name);
  return found == form.end() ? nullptr : &found->second;
}

// The token and key fields every keyed request carries.
struct KeyFields {
  std::string token_hash;
  const std::string* key = nullptr;
};

std::optional<KeyFields> ReadKeyFields(const Form& form) {
  const std::string* token = Field(form, "token");
  const std::string* key = Field(form, "key");
  if (!token || !key || key->size() > kMaxKeyBytes) return std::nullopt;
  return KeyFields{HashToken(*token), key};
}

}  // namespace

StorageService::StorageService(StorageBackend& backend, std::size_t connections,
                               const engine::Clock& clock, LogSink log, Quotas quotas,
                               std::size_t loops)
    : pool_(backend, connections),
      loop_readers_(loops > 0 && backend.ReadsAtOnce()
                        ? std::make_unique<ConnectionPool>(backend, loops)
                        : nullptr),
      clock_(clock),
      log_(std::move(log)),
      quotas_(quotas),
      writes_(pool_, quotas_, backend.WriteGroupsAtOnce()) {}

// The service could not do what was asked; the game shows its error overlay. The cause goes
// to the log: database messages carry token hashes at most, never a token or a document.
Answer StorageService::StorageFailure(const StorageError& error) {
  Note("storage failure: ", error.what());
  return Text(kFailureText);
}

// A line that can't be logged (out of memory) is lost, never the answer it goes with.
void StorageService::Note(const char* what, const char* detail) noexcept {
  try {
    if (log_) log_(std::string(what) + detail);
  } catch (...) {
  }
}

bool StorageService::HasPath(std::string_view path) {
  for (const std::string_view known :
       {"/api/user_storage/new_user", "/api/user_storage/new_key", "/api/user_storage/get_data",
        "/api/user_storage/write_data", "/api/user_storage/remove_key", "/api/tools/time"}) {
    if (path == known) return true;
  }
  return false;
}

std::optional<Answer> StorageService::Handle(std::string_view path, const Form& form) {
  if (path == "/api/user_storage/new_user") return NewUser();
  if (path == "/api/user_storage/new_key") return NewKey(form);
  if (path == "/api/user_storage/get_data") return GetData(form);
  if (path == "/api/user_storage/write_data") return WriteData(form);
  if (path == "/api/user_storage/remove_key") return RemoveKey(form);
  if (path == "/api/tools/time") return Time();
  return std::nullopt;
}

Answer StorageService::NewUser() {
  try {
    // One token for every attempt: when the connection is lost after the first attempt was
    // stored, the retry finds the same token there already, and the client gets the one
    // token the database holds rather than a second one while the first stays valid unseen.
    std::string token = NewToken();
    const std::string token_hash = HashToken(token);
    pool_.Run([&](StorageConnection& db) { db.AddUser(token_hash); });
    return Text(token);
  } catch (const StorageError& error) {
    return StorageFailure(error);
  }
}

// New key and remove key answer "OK" whenever the token is known: a key that exists already
// gets no second row, and a key that is gone already leaves the storage as asked. A new key
// that would go over the token's quota is refused.
Answer StorageService::NewKey(const Form& form) {
  const auto fields = ReadKeyFields(form);
  if (!fields) return BadRequest();
  try {
    const bool done = pool_.Run([&](StorageConnection& db) {
      return db.CreateKey(fields->token_hash, *fields->key, quotas_) ||
             (db.HasUser(fields->token_hash) &&
              db.ReadValue(fields->token_hash, *fields->key).exists);
    });
    return Text(done ? kDoneText : kFailureText);
  } catch (const StorageError& error) {
    return StorageFailure(error);
  }
}

Answer StorageService::GetData(const Form& form) {
  return Read(pool_, form);
}

std::vector<Answer> StorageService::GetDataAtOnce(std::span<const Form> forms,
                                                  std::optional<ReadRoom> room) {
  return Read(loop_readers_ ? *loop_readers_ : pool_, forms, room);
}

Answer StorageService::Read(ConnectionPool& pool, const Form& form) {
  return std::move(Read(pool, std::span<const Form>(&form, 1), std::nullopt).front());
}

std::vector<Answer> StorageService::Read(ConnectionPool& pool, std::span<const Form> forms,
                                         std::optional<ReadRoom> room) {
  std::vector<Answer> answers(forms.size());
  std::vector<KeyFields> fields;
  std::vector<KeyRead> reads;
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    auto read = ReadKeyFields(forms[i]);
    if (!read) {
      answers[i] = BadRequest();
      continue;
    }
    fields.push_back(std::move(*read));
    asked.push_back(i);
  }
  for (const KeyFields& read : fields) reads.push_back({read.token_hash, *read.key, {}});
  if (reads.empty()) return answers;
  try {
    pool.Run([&](StorageConnection& db) { db.ReadValues(reads, room); });
  } catch (const StorageError& error) {
    const Answer failure = StorageFailure(error);
    for (const std::size_t i : asked) answers[i] = failure;
    return answers;
  }
  for (std::size_t r = 0; r < reads.size(); ++r) {
    if (reads[r].too_large) {
      answers[asked[r]] = Text(kFailureText, 503);
      continue;
    }
    StoredValue& stored = reads[r].stored;
    // Values exist only under issued tokens, so a missing row covers both an unknown token
    // and an unknown key. The value goes on as it is, never copied: a save may be megabytes.
    answers[asked[r]] = !stored.exists
                            ? Text(kInvalidTokenText)
                            : Answer{200, stored.value ? std::move(*stored.value) : std::string()};
  }
  return answers;
}

Answer StorageService::WriteData(const Form& form) {
  std::promise<Answer> answer;
  std::future<Answer> answered = answer.get_future();
  SubmitWrite(form, [&answer](Answer given) { answer.set_value(std::move(given)); });
  return answered.get();
}

void StorageService::SubmitWrite(Form form, std::function<void(Answer)> answered) {
  const auto token = form.find("token");
  const auto key = form.find("key");
  const auto data = form.find("data");
  if (token == form.end() || key == form.end() || data == form.end() ||
      key->second.size() > kMaxKeyBytes) {
    return answered(BadRequest());
  }
  std::string token_hash = HashToken(token->second);
  writes_.Submit(std::move(token_hash), std::move(key->second), std::move(data->second),
                 [this, answered = std::move(answered)](bool written, std::exception_ptr error) {
                   // The answers are short enough to be made without memory of their own, so
                   // even out of memory every write is answered.
                   if (!error) return answered(Text(written ? kDoneText : kFailureText));
                   try {
                     std::rethrow_exception(error);
                   } catch (const StorageError& failure) {
                     answered(StorageFailure(failure));
                   } catch (const std::exception& failure) {
                     Note("request failed: ", failure.what());
                     answered(Text(kFailureText, 500));
                   } catch (...) {
                     answered(Text(kFailureText, 500));
                   }
                 });
}

Answer StorageService::RemoveKey(const Form& form) {
  const auto fields = ReadKeyFields(form);
  if (!fields) return BadRequest();
  try {
    const bool known = pool_.Run([&](StorageConnection& db) {
      return db.RemoveKey(fields->token_hash, *fields->key) || db.HasUser(fields->token_hash);
    });
    return Text(known ? kDoneText : kFailureText);
  } catch (const StorageError& error) {
    return StorageFailure(error);
  }
}

Answer StorageService::Time() {
  return Text(engine::FormatRoundTrip(clock_.Now()));
}

}  // namespace storage
