// The storage service over HTTP: form posts in, plain text out. Runs in-process (the game's
// embedded storage, the tests) or as the farm-storage program.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/time/Clock.hpp"
#include "server/HttpServer.hpp"
#include "server/NewUserLimit.hpp"
#include "server/StaticFiles.hpp"
#include "server/StorageBackend.hpp"
#include "server/StorageService.hpp"

namespace storage {

struct ServerOptions {
  std::string host = "127.0.0.1";
  // 0: any free port (see Port()).
  int port = 3005;
  // A request body over this size is refused with 413 and the failure text.
  std::size_t max_body = 8 * 1024 * 1024;
  // Requests served at once, each on a worker thread with a database connection of its own.
  // Connections are not tied to workers: any number of them may be open.
  std::size_t threads = 32;
  // A client must send a whole request (head and body) within this time, and may keep an
  // idle connection open for the idle time between requests.
  std::chrono::milliseconds request_timeout{10000};
  std::chrono::milliseconds idle_timeout{5000};
  // Threads that read and write the connections (the workers above run the requests).
  std::size_t event_loops = 4;
  // Open connections beyond this are closed as they come, and so are those of an address
  // that holds max_connections_per_address already (the trusted proxy is held to the total
  // alone); the last tenth of the slots go only to addresses that hold none.
  std::size_t max_connections = 10000;
  std::size_t max_connections_per_address = 256;
  // Bytes of answers waiting for slow clients to read them, in all and on one connection
  // (0: the largest body and a head); an answer beyond either is a 503 with the failure text.
  std::size_t max_unsent_bytes = 256 * 1024 * 1024;
  std::size_t max_unsent_bytes_per_connection = 0;
  int backlog = 1024;
  // Bounds of a request head (request line 414, header lines, count and total 431).
  std::size_t max_request_line = 8 * 1024;
  std::size_t max_header_line = 8 * 1024;
  std::size_t max_headers = 64;
  std::size_t max_head = 32 * 1024;
  // A form with more fields than this is refused (the game sends three at most).
  std::size_t max_form_fields = 64;
  // What one token may keep, and how often one client address may ask for a new token.
  Quotas quotas;
  NewUserLimit::Settings new_users;
  // When requests come through a reverse proxy at this address, the client's address is the
  // last one the proxy added to X-Forwarded-For. Empty: the connection's own address counts.
  std::string trusted_proxy;
  // The request log and the service's notes, a line per call. When empty, the platform's
  // log (standard error unless redirected), which takes the request lines an event loop
  // gathered in one turn in one write.
  LogSink log;
  // Where the time request takes the local date and time from; the system clock when empty.
  std::shared_ptr<const engine::Clock> clock;
  // A folder whose files are also served over GET (the game's browser build); none when empty.
  std::string web_root;
};

class StorageServer {
 public:
  StorageServer(std::unique_ptr<StorageBackend> backend, ServerOptions options);
  ~StorageServer();
  StorageServer(const StorageServer&) = delete;
  StorageServer& operator=(const StorageServer&) = delete;

  // Binds the listening socket and returns the bound port. Throws std::runtime_error when
  // the address can't be bound.
  int Listen();
  // Serves requests on the calling thread until Stop(). Listens first if not yet done.
  void Serve();
  // Listen() and Serve() on a thread of its own; returns the bound port once connections
  // are being taken.
  int Start();
  // Stops accepting connections, lets the requests begun finish (within the request time
  // limit) and returns when the server has stopped. Safe from any thread, more than once,
  // and before Serve() begins.
  void Stop();

  int Port() const { return port_; }
  const std::string& BackendDescription() const { return backend_description_; }

 private:
  HttpResponse Handle(const HttpRequest& request, const std::string& peer);
  bool Take(const HttpRequest& request, const HttpServer::Reply& reply, std::size_t loop);
  void ReadPending(std::size_t loop) noexcept;
  std::string ClientAddress(const HttpRequest& request, const std::string& peer) const;
  void LogExchange(const HttpExchange& exchange, std::string& lines) const;
  void WriteLog(std::string_view lines) const;

  std::unique_ptr<StorageBackend> backend_;
  ServerOptions options_;
  // True when the request log goes to the platform's log (no sink was given).
  bool platform_log_ = false;
  std::string backend_description_;
  std::unique_ptr<StorageService> service_;
  NewUserLimit new_users_;
  std::optional<StaticFiles> web_files_;
  // Downloads taken by each event loop in its current turn, touched by that loop alone.
  struct PendingRead {
    Form form;
    HttpServer::Reply reply;
  };
  std::vector<std::vector<PendingRead>> pending_reads_;
  std::unique_ptr<HttpServer> http_;
  int port_ = -1;
  std::thread thread_;
};

}  // namespace storage
