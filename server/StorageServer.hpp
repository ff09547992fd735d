// The storage service over HTTP: form posts in, plain text out. Runs in-process (the game's
// embedded storage, the tests) or as the farm-storage program.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/time/Clock.hpp"
#include "server/StorageBackend.hpp"
#include "server/StorageService.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
class ContentReader;
}  // namespace httplib

namespace storage {

struct ServerOptions {
  std::string host = "127.0.0.1";
  // 0: any free port (see Port()).
  int port = 3005;
  // A request body over this size is refused with 413 and the failure text.
  std::size_t max_body = 8 * 1024 * 1024;
  // Worker threads; each serves one connection at a time and uses one database connection.
  std::size_t threads = 32;
  // The request log; the platform's log (standard error unless redirected) when empty.
  LogSink log;
  // Where the time request takes the local date and time from; the system clock when empty.
  std::shared_ptr<const engine::Clock> clock;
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
  // Listen() and Serve() on a thread of its own; returns the bound port once requests are
  // being accepted.
  int Start();
  // Stops accepting connections, lets the requests in flight finish and returns when the
  // server has stopped. Safe from any thread, more than once, and before Serve() begins.
  void Stop();

  int Port() const { return port_; }
  const std::string& BackendDescription() const { return backend_description_; }

 private:
  void Route();
  void HandlePost(const httplib::Request& req, httplib::Response& res,
                  const httplib::ContentReader& reader);
  void LogRequest(const std::string& method, const std::string& path, int status,
                  std::size_t bytes_in, std::size_t bytes_out, double ms, bool failed);

  std::unique_ptr<StorageBackend> backend_;
  ServerOptions options_;
  std::string backend_description_;
  std::unique_ptr<StorageService> service_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = -1;
  std::atomic<bool> stop_requested_ = false;
  std::atomic<bool> serving_ = false;
  std::atomic<bool> served_ = false;
  std::thread thread_;
};

}  // namespace storage
