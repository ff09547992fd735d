// The storage service over HTTP: form posts in, plain text out.
#include "server/StorageServer.hpp"

#include <sstream>
#include <stdexcept>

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

HttpResponse Failure(int status) {
  return {status, std::string(kFailureText), {}};
}

// Paths come from the network: no control characters (a line feed would forge a log line)
// and no unbounded length.
std::string LoggedPath(const std::string& path) {
  std::string out = path.substr(0, kLoggedPathLength);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (path.size() > kLoggedPathLength) out += "...";
  return out;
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
  if (!options_.log) options_.log = [](const std::string& line) { engine::Log::Line(line); };
  if (!options_.clock) options_.clock = std::make_shared<engine::SystemClock>();
  backend_description_ = backend_->Describe();
  if (!options_.web_root.empty()) web_files_.emplace(options_.web_root);
  service_ = std::make_unique<StorageService>(*backend_, options_.threads, *options_.clock,
                                              options_.log, options_.quotas, options_.event_loops);
  http_ = std::make_unique<HttpServer>(
      HttpOptions(options_),
      [this](const HttpRequest& request, const std::string& peer) { return Handle(request, peer); },
      [this](const HttpExchange& exchange) { LogExchange(exchange); },
      [this](const HttpRequest& request, const std::string&, const HttpServer::Reply& reply) {
        return Take(request, reply);
      });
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
// the event loop itself. Anything else, or anything but a well-formed request, is the
// handler's.
bool StorageServer::Take(const HttpRequest& request, const HttpServer::Reply& reply) {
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
    Answer answer = service_->GetDataAtOnce(*form);
    reply.Send({answer.status, std::move(answer.body), {}});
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

void StorageServer::LogExchange(const HttpExchange& exchange) {
  std::ostringstream line;
  line << LoggedPath(exchange.request.method) << ' ' << LoggedPath(exchange.request.path)
       << " status=" << exchange.response.status << " in=" << exchange.bytes_in
       << " out=" << exchange.response.body.size() << " ms=" << exchange.ms;
  if (exchange.response.body == kFailureText) line << " failed";
  options_.log(line.str());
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
