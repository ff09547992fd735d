// The storage service over HTTP: form posts in, plain text out.
#include "server/StorageServer.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/platform/Log.hpp"
#include "engine/time/SystemClock.hpp"

namespace storage {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr std::size_t kLoggedPathLength = 200;

using Clock = std::chrono::steady_clock;

// What a worker measures of the request it is serving. A worker serves one request at a time
// from routing it to logging it, so these belong to that request.
struct RequestMeter {
  // False for a request the library refused while reading its head, before routing: the
  // service did no work on it and measured nothing (its duration is logged as 0).
  bool routed = false;
  Clock::time_point started;
  // The body bytes our own handler read (the library leaves req.body empty then).
  std::size_t body_read = 0;
};
thread_local RequestMeter meter;

void Reply(httplib::Response& res, const Answer& answer) {
  res.status = answer.status;
  res.set_content(answer.body, kTextType);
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

}  // namespace

StorageServer::StorageServer(std::unique_ptr<StorageBackend> backend, ServerOptions options)
    : backend_(std::move(backend)), options_(std::move(options)) {
  if (options_.threads == 0) options_.threads = 1;
  if (!options_.log) options_.log = [](const std::string& line) { engine::Log::Line(line); };
  if (!options_.clock) options_.clock = std::make_shared<engine::SystemClock>();
  backend_description_ = backend_->Describe();
  service_ =
      std::make_unique<StorageService>(*backend_, options_.threads, *options_.clock, options_.log);
  http_ = std::make_unique<httplib::Server>();
  Route();
}

StorageServer::~StorageServer() {
  Stop();
}

void StorageServer::Route() {
  httplib::Server& http = *http_;
  const std::size_t threads = options_.threads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http.set_tcp_nodelay(true);
  // Plain SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which would let a
  // second service start on a port that is taken and share its connections.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  http.set_payload_max_length(options_.max_body);
  http.set_keep_alive_max_count(1000);

  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    meter = {true, Clock::now(), 0};
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // Every form is read by our own handler: the library's built-in form reading refuses
  // bodies over 8 KB, and a save document is larger.
  http.Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& reader) { HandlePost(req, res, reader); });

  const auto not_a_post = [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Allow", "POST");
    Reply(res, {405, std::string(kFailureText)});
  };
  http.Get(".*", not_a_post);
  http.Put(".*", not_a_post);
  http.Patch(".*", not_a_post);
  http.Delete(".*", not_a_post);
  http.Options(".*", not_a_post);

  // Answers the library makes itself (a malformed request line, an oversized header) carry
  // the failure text too.
  http.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(std::string(kFailureText), kTextType);
        return httplib::Server::HandlerResponse::Handled;
      }));
  http.set_exception_handler(
      [this](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          options_.log(std::string("request failed: ") + e.what());
        } catch (...) {
          options_.log("request failed");
        }
        Reply(res, {500, std::string(kFailureText)});
      });

  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // The declared length counts (a body refused as too large is not read whole); a chunked
    // body has none, and then what was read counts.
    const std::size_t bytes_in =
        req.has_header("Content-Length")
            ? std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10)
            : std::max(meter.body_read, req.body.size());
    const double ms =
        meter.routed
            ? std::chrono::duration<double, std::milli>(Clock::now() - meter.started).count()
            : 0.0;
    meter = {};
    LogRequest(req.method, req.path, res.status, bytes_in, res.body.size(), ms,
               res.body == kFailureText);
  });
}

void StorageServer::HandlePost(const httplib::Request& req, httplib::Response& res,
                               const httplib::ContentReader& reader) {
  // The body is read (up to the limit) even when it will be refused, so that the connection
  // stays in step for the client's next request.
  std::string body;
  bool too_large = false;
  const auto keep = [&](const char* data, std::size_t length) {
    if (body.size() + length > options_.max_body) {
      too_large = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  // A post without a length or chunks has no body; reading one would wait for the client to
  // close the connection.
  const bool has_body = req.has_header("Content-Length") || req.has_header("Transfer-Encoding");
  bool read = true;
  if (has_body && req.is_multipart_form_data()) {
    read = reader([](const httplib::MultipartFormData&) { return true; }, keep);
  } else if (has_body) {
    read = reader(keep);
  }
  meter.body_read = body.size();
  if (!read) {
    // What is left of the body stays unread: the connection can't carry another request.
    res.set_header("Connection", "close");
    Reply(res, {too_large || res.status == 413 ? 413 : 400, std::string(kFailureText)});
    return;
  }

  const bool bare = body.empty() && !req.has_header("Content-Type");
  if (!bare && !IsFormContentType(req.get_header_value("Content-Type"))) {
    Reply(res, {415, std::string(kFailureText)});
    return;
  }
  const std::optional<Form> form = DecodeForm(body);
  if (!form) {
    Reply(res, {400, std::string(kFailureText)});
    return;
  }
  const std::optional<Answer> answer = service_->Handle(req.path, *form);
  Reply(res, answer ? *answer : Answer{404, std::string(kFailureText)});
}

void StorageServer::LogRequest(const std::string& method, const std::string& path, int status,
                               std::size_t bytes_in, std::size_t bytes_out, double ms,
                               bool failed) {
  std::ostringstream line;
  line << LoggedPath(method) << ' ' << LoggedPath(path) << " status=" << status
       << " in=" << bytes_in << " out=" << bytes_out << " ms=" << ms;
  if (failed) line << " failed";
  options_.log(line.str());
}

int StorageServer::Listen() {
  if (port_ >= 0) return port_;
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.host);
  } else if (http_->bind_to_port(options_.host, options_.port)) {
    port_ = options_.port;
  }
  if (port_ < 0) {
    throw std::runtime_error("can't listen on " + options_.host + ":" +
                             std::to_string(options_.port));
  }
  return port_;
}

void StorageServer::Serve() {
  Listen();
  serving_ = true;
  if (!stop_requested_) http_->listen_after_bind();
  served_ = true;
}

int StorageServer::Start() {
  Listen();
  thread_ = std::thread([this] { Serve(); });
  while (!http_->is_running() && !served_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return port_;
}

void StorageServer::Stop() {
  stop_requested_ = true;
  // The library's stop() does nothing until its accept loop runs: wait for one or the other.
  if (serving_) {
    while (!served_ && !http_->is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    http_->stop();
    while (!served_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (thread_.joinable()) thread_.join();
}

}  // namespace storage
