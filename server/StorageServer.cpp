// The storage service over HTTP: form posts in, plain text out.
#include "server/StorageServer.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Log.hpp"
#include "engine/time/SystemClock.hpp"

namespace storage {

namespace {

constexpr std::size_t kLoggedPathLength = 200;
constexpr std::string_view kNewUserPath = "/api/user_storage/new_user";
constexpr std::string_view kWriteDataPath = "/api/user_storage/write_data";
constexpr std::string_view kGetDataPath = "/api/user_storage/get_data";
// A save is decoded on the event loop, which its other connections wait for meanwhile: a
// larger one (no game's save comes near) is decoded on a worker.
constexpr std::size_t kLargestSaveOnTheLoop = 1024 * 1024;
// The platform's log takes each loop's lines at most this late, in fewer and larger writes
// (one per turn was a system call and a lock every loop queued for, every few requests).
constexpr std::chrono::milliseconds kPlatformLogDelay{100};

HttpResponse Failure(int status) {
  return {status, std::string(kFailureText), {}};
}

// Paths come from the network: no control characters (a line feed would forge a log line)
// and no unbounded length.
void AppendLoggedPath(std::string_view path, std::string& lines) {
  const std::size_t begin = lines.size();
  lines += path.substr(0, kLoggedPathLength);
  for (std::size_t i = begin; i < lines.size(); ++i) {
    const auto c = static_cast<unsigned char>(lines[i]);
    if (c < 0x20 || c == 0x7f) lines[i] = '?';
  }
  if (path.size() > kLoggedPathLength) lines += "...";
}

HttpServerOptions HttpOptions(const ServerOptions& options) {
  HttpServerOptions http;
  http.host = options.host;
  http.port = options.port;
  http.limits.request_line = options.max_request_line;
  http.limits.header_line = options.max_header_line;
  http.limits.header_count = options.max_headers;
  http.limits.head = options.max_head;
  http.limits.body = options.max_body;
  http.request_timeout = options.request_timeout;
  http.idle_timeout = options.idle_timeout;
  http.backlog = options.backlog;
  http.max_connections = options.max_connections;
  http.max_connections_per_address = options.max_connections_per_address;
  if (!options.trusted_proxy.empty()) http.unbounded_addresses.push_back(options.trusted_proxy);
  http.max_unsent_bytes = options.max_unsent_bytes;
  // A value may be as large as a body: its answer must fit.
  http.max_unsent_bytes_per_connection = options.max_unsent_bytes_per_connection != 0
                                             ? options.max_unsent_bytes_per_connection
                                             : options.max_body + 64 * 1024;
  http.workers = options.threads;
  http.event_loops = options.event_loops;
  http.refusal_body = std::string(kFailureText);
  return http;
}

}  // namespace

StorageServer::StorageServer(std::unique_ptr<StorageBackend> backend, ServerOptions options)
    : backend_(std::move(backend)), options_(std::move(options)), new_users_(options_.new_users) {
  if (options_.threads == 0) options_.threads = 1;
  platform_log_ = !options_.log;
  if (platform_log_) options_.log = [](const std::string& line) { engine::Log::Line(line); };
  if (!options_.clock) options_.clock = std::make_shared<engine::SystemClock>();
  backend_description_ = backend_->Describe();
  if (!options_.web_root.empty()) web_files_.emplace(options_.web_root);
  service_ = std::make_unique<StorageService>(*backend_, options_.threads, *options_.clock,
                                              options_.log, options_.quotas, options_.event_loops);
  pending_reads_.resize(std::max<std::size_t>(options_.event_loops, 1));
  HttpServer::Hooks hooks;
  hooks.logger = [this](const HttpExchange& exchange, std::string& lines) {
    LogExchange(exchange, lines);
  };
  hooks.log_writer = [this](std::string_view lines) { WriteLog(lines); };
  hooks.taker = [this](const HttpRequest& request, const std::string&,
                       const HttpServer::Reply& reply,
                       std::size_t loop) { return Take(request, reply, loop); };
  hooks.turn_end = [this](std::size_t loop) { ReadPending(loop); };
  HttpServerOptions http = HttpOptions(options_);
  if (platform_log_) http.log_delay = kPlatformLogDelay;
  http_ = std::make_unique<HttpServer>(
      std::move(http),
      [this](const HttpRequest& request, const std::string& peer) { return Handle(request, peer); },
      std::move(hooks));
}

StorageServer::~StorageServer() {
  Stop();
}

HttpResponse StorageServer::Handle(const HttpRequest& request, const std::string& peer) {
  if (web_files_ && (request.method == "GET" || request.method == "HEAD")) {
    return web_files_->Get(request);
  }
  if (request.method != "POST") {
    HttpResponse refused = Failure(405);
    refused.headers.emplace_back("Allow", web_files_ ? "GET, HEAD, POST" : "POST");
    return refused;
  }
  if (!StorageService::HasPath(request.path)) return Failure(404);
  const std::string* type = request.Header("content-type");
  const bool bare = request.body.empty() && !type;
  if (!bare && !(type && IsFormContentType(*type))) return Failure(415);
  const std::optional<Form> form = DecodeForm(request.body, options_.max_form_fields);
  if (!form) return Failure(400);
  // The game meets this answer like any failure of the service: with status 200.
  if (request.path == kNewUserPath &&
      !new_users_.Allow(ClientAddress(request, peer), NewUserLimit::Clock::now())) {
    return Failure(200);
  }
  try {
    const std::optional<Answer> answer = service_->Handle(request.path, *form);
    return answer ? HttpResponse{answer->status, answer->body, {}} : Failure(404);
  } catch (const std::exception& error) {
    options_.log(std::string("request failed: ") + error.what());
    return Failure(500);
  }
}

// A save waits for the disk alone, so it holds no worker meanwhile: it goes straight from the
// event loop to the next group commit. Where reads never wait (SQLite), a download is read on
// the event loop itself, with the others of the loop's turn. Anything else, or anything but a
// well-formed request, is the handler's.
bool StorageServer::Take(const HttpRequest& request, const HttpServer::Reply& reply,
                         std::size_t loop) {
  const bool write = request.path == kWriteDataPath;
  const bool read = request.path == kGetDataPath && service_->ReadsAtOnce();
  if (request.method != "POST" || !(write || read) || request.body.size() > kLargestSaveOnTheLoop) {
    return false;
  }
  const std::string* type = request.Header("content-type");
  if (!type || !IsFormContentType(*type)) return false;
  std::optional<Form> form = DecodeForm(request.body, options_.max_form_fields);
  if (!form) return false;
  if (read) {
    pending_reads_[loop].push_back({std::move(*form), reply});
    return true;
  }
  service_->SubmitWrite(std::move(*form), [reply](Answer answer) {
    try {
      reply.Send({answer.status, std::move(answer.body), {}});
    } catch (...) {
      reply.Fail();
    }
  });
  return true;
}

// The downloads a loop took in one turn, read together once all of them are in: a save
// acknowledged before any of them was asked for is in what they read.
void StorageServer::ReadPending(std::size_t loop) noexcept {
  std::vector<PendingRead>& pending = pending_reads_[loop];
  if (pending.empty()) return;
  std::vector<Answer> answers;
  try {
    std::vector<Form> forms;
    forms.reserve(pending.size());
    for (PendingRead& read : pending) forms.push_back(std::move(read.form));
    // Values the unsent answers could not take are not read at all: slow readers that ask
    // for large values again and again cost a look at their size, never the copies. Each
    // loop reads within its share of the room (or one value, which its answer may still find
    // room for), so the loops together pass it by a value each at most.
    const std::size_t room = pending.front().reply.Room();
    const std::size_t share =
        std::max(room / pending_reads_.size(), std::min(room, options_.max_body));
    answers = service_->GetDataAtOnce(forms, ReadRoom{share, options_.max_body});
  } catch (...) {
    // Out of memory: no answer could be made for any of them.
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (i < answers.size()) {
      try {
        pending[i].reply.Send({answers[i].status, std::move(answers[i].body), {}});
        continue;
      } catch (...) {
        // The answer's head could not be made: as if there were no answer.
      }
    }
    pending[i].reply.Fail();
  }
  pending.clear();
}

std::string StorageServer::ClientAddress(const HttpRequest& request,
                                         const std::string& peer) const {
  if (options_.trusted_proxy.empty() || peer != options_.trusted_proxy) return peer;
  const std::string* forwarded = request.Header("x-forwarded-for");
  if (!forwarded) return peer;
  // The proxy appends the address it saw; anything before it came from the client.
  std::string last = forwarded->substr(forwarded->rfind(',') + 1);
  const std::size_t begin = last.find_first_not_of(' ');
  const std::size_t end = last.find_last_not_of(' ');
  return begin == std::string::npos ? peer : last.substr(begin, end - begin + 1);
}

void StorageServer::LogExchange(const HttpExchange& exchange, std::string& lines) const {
  const auto number = [&lines](auto value) {
    char text[32];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    if (error == std::errc()) lines.append(text, end);
  };
  AppendLoggedPath(exchange.request.method, lines);
  lines += ' ';
  AppendLoggedPath(exchange.request.path, lines);
  lines += " status=";
  number(exchange.response.status);
  lines += " in=";
  number(exchange.bytes_in);
  lines += " out=";
  number(exchange.response.body.size());
  lines += " ms=";
  char ms[32];
  const auto [end, error] =
      std::to_chars(std::begin(ms), std::end(ms), exchange.ms, std::chars_format::general, 6);
  if (error == std::errc()) lines.append(ms, end);
  if (exchange.response.body == kFailureText) lines += " failed";
  lines += '\n';
}

// The platform's log takes a turn's lines in one write; a sink of the caller's own is told
// them one by one, as it is told everything else.
void StorageServer::WriteLog(std::string_view lines) const {
  if (lines.empty()) return;
  if (platform_log_) {
    engine::Log::Line(lines.substr(0, lines.size() - 1));
    return;
  }
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    options_.log(std::string(lines.substr(0, end)));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
}

int StorageServer::Listen() {
  if (port_ < 0) port_ = http_->Listen();
  return port_;
}

void StorageServer::Serve() {
  Listen();
  http_->Serve();
}

int StorageServer::Start() {
  Listen();
  if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
  return port_;
}

void StorageServer::Stop() {
  http_->Stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace storage
