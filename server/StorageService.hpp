// What the storage service answers to each request of the game, independent of HTTP.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/Clock.hpp"
#include "server/ConnectionPool.hpp"
#include "server/FormDecoder.hpp"
#include "server/GroupCommit.hpp"
#include "server/StorageBackend.hpp"

namespace storage {

// The texts the game looks for.
inline constexpr std::string_view kFailureText = "666";
inline constexpr std::string_view kInvalidTokenText =
    "Error when retrieving data, the key does not exist or if you are sure it is correct, "
    "contact your API administrator or token invalid";
inline constexpr std::string_view kDoneText = "OK";

// Longer key names are refused: no key of the game comes near, and a database index entry
// must stay well under PostgreSQL's limit of about 2.7 KB.
inline constexpr std::size_t kMaxKeyBytes = 1024;

// Where the service's log lines go (one line per call, no line feed).
using LogSink = std::function<void(const std::string&)>;

// Every answer the game can meet, the failure text included, comes with status 200: the game
// goes by the body alone. Requests the game never sends this way (a missing field, a body that
// is not a form, another method, an unknown path, a body over the limit) are refused with the
// failure text and an HTTP error status as well.
struct Answer {
  int status = 200;
  std::string body;
};

class StorageService {
 public:
  // `connections`: how many requests may use the database at once (one per worker).
  // `quotas`: what one token may keep; a request beyond it is answered with the failure text.
  // `clock`: where the time request takes the local date and time from; it must outlive
  // the service.
  // `loops`: how many event loops may call GetDataAtOnce at the same moment.
  StorageService(StorageBackend& backend, std::size_t connections, const engine::Clock& clock,
                 LogSink log, Quotas quotas = {}, std::size_t loops = 0);

  // True when a request of the service has that path.
  static bool HasPath(std::string_view path);

  // The answer to a form posted to `path`, or nothing when no request has that path.
  std::optional<Answer> Handle(std::string_view path, const Form& form);

  Answer NewUser();
  Answer NewKey(const Form& form);
  Answer GetData(const Form& form);
  // True when GetDataAtOnce may run on an event loop: the backend's reads never wait.
  bool ReadsAtOnce() const { return loop_readers_ != nullptr; }
  // Get data for each form on a connection of the event loops' own, which no worker waits
  // for, all from one view of the database; the answers in the order of the forms. Given
  // `room`, the values read take at most its bytes: a value beyond is not read, and its
  // answer is a 503 with the failure text.
  std::vector<Answer> GetDataAtOnce(std::span<const Form> forms,
                                    std::optional<ReadRoom> room = std::nullopt);
  Answer WriteData(const Form& form);
  // Write data without waiting: `answered` is told the answer on another thread once the
  // write is on disk (or at once, when the form is not a write's).
  void SubmitWrite(Form form, std::function<void(Answer)> answered);
  Answer RemoveKey(const Form& form);
  Answer Time();

 private:
  ConnectionPool pool_;
  // One connection per event loop, so that a loop never waits for another's.
  std::unique_ptr<ConnectionPool> loop_readers_;
  const engine::Clock& clock_;
  LogSink log_;
  Quotas quotas_;
  GroupCommit writes_;

  Answer StorageFailure(const StorageError& error);
  Answer Read(ConnectionPool& pool, const Form& form);
  std::vector<Answer> Read(ConnectionPool& pool, std::span<const Form> forms,
                           std::optional<ReadRoom> room);
  void Note(const char* what, const char* detail) noexcept;
};

}  // namespace storage
