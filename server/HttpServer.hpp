// The service's HTTP/1.1 server: a few event loops read and write every connection without
// blocking, each request head and body has a deadline, and complete requests run on a pool
// of worker threads. A slow or hostile client holds one socket and a bounded buffer, never a
// thread, so it costs only itself.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/ConnectionSlots.hpp"
#include "server/RequestParser.hpp"

namespace storage {

struct HttpResponse {
  int status = 200;
  std::string body;
  // Extra headers besides the content type and length.
  std::vector<std::pair<std::string, std::string>> headers;
  // Always a literal, so that making an answer needs no memory for it.
  std::string_view content_type = "text/plain; charset=utf-8";
};

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  // 0: any free port.
  int port = 3005;
  HttpLimits limits;
  // From a request's first byte to its last; a client that is slower is cut off.
  std::chrono::milliseconds request_timeout{10000};
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds idle_timeout{5000};
  int backlog = 1024;
  // Connections beyond this are closed as soon as they are accepted.
  std::size_t max_connections = 10000;
  // Connections one client address may hold at once (0: no bound but the total); the last
  // tenth of max_connections go only to addresses that hold none. Beyond either, a new
  // connection is closed as it is accepted. Addresses in `unbounded_addresses` (a reverse
  // proxy) count toward the total alone.
  std::size_t max_connections_per_address = 256;
  std::vector<std::string> unbounded_addresses;
  // Bytes of answers waiting for their clients to read them, in all and on one connection.
  // An answer that would go beyond either is replaced by a 503 with the refusal body.
  std::size_t max_unsent_bytes = 256 * 1024 * 1024;
  std::size_t max_unsent_bytes_per_connection = 8 * 1024 * 1024 + 64 * 1024;
  // Threads that run the handler.
  std::size_t workers = 32;
  // Threads that read and write the connections.
  std::size_t event_loops = 4;
  // How long the log lines of answered requests may wait to be written with later ones (0:
  // at the end of every turn of a loop). A loop writes its lines at the latest then, as soon
  // as they pass a few kilobytes, and before it stops.
  std::chrono::milliseconds log_delay{0};
  // The body of the answers the server makes itself (a malformed or oversized request, a
  // deadline passed, a handler that threw).
  std::string refusal_body;
};

// What the log is told of each answered request.
struct HttpExchange {
  const HttpRequest& request;
  const HttpResponse& response;
  // The declared body length, or the bytes that came in.
  std::size_t bytes_in = 0;
  // From the whole request's arrival to its answer; 0 for a request refused while it was read.
  double ms = 0;
};

class HttpServer {
 private:
  class EventLoop;

 public:
  // Runs on a worker thread; `peer` is the client's address. May throw: the client then
  // gets a 500 with the failure text, and `on_error` hears why.
  using Handler = std::function<HttpResponse(const HttpRequest& request, const std::string& peer)>;
  // Adds the log line of an answered request, ended by a line feed, to `lines`; on the
  // event loop that answered it.
  using Logger = std::function<void(const HttpExchange&, std::string& lines)>;
  // Takes the lines a loop gathered in one turn, each ended by a line feed: one write for
  // all of them, not one per request. Several loops may call it at once.
  using LogWriter = std::function<void(std::string_view lines)>;

  // The answer to one request, sent later from any thread, exactly once (Send or Fail). The
  // request stays as it is until then. Neither allocates nor throws: whoever could not make
  // an answer (out of memory) still ends the request with Fail.
  class Reply {
   public:
    void Send(HttpResponse response) const noexcept;
    // No answer could be made: the client gets a 503 if one can be made, or is disconnected.
    void Fail() const noexcept;
    // The bytes of bodies that answers of all connections together could still take within
    // the bound on unsent bytes (one connection's answer is bounded on its own as well); an
    // answer beyond would be a 503. What others send meanwhile may take some of it.
    std::size_t Room() const noexcept;

   private:
    friend class EventLoop;
    Reply(EventLoop& loop, std::uint64_t connection)
        : loop_(&loop), connection_(connection), started_(std::chrono::steady_clock::now()) {}
    EventLoop* loop_;
    std::uint64_t connection_;
    std::chrono::steady_clock::time_point started_;
  };
  // Runs on an event loop before the handler, for requests answered without waiting on a
  // worker: true when it took the request (and will send `reply`), false to leave it to the
  // handler. It must never wait: every connection of its loop waits with it. `loop` numbers
  // the loop from 0 (below event_loops).
  using Taker = std::function<bool(const HttpRequest& request, const std::string& peer,
                                   const Reply& reply, std::size_t loop)>;
  // Runs on a loop at the end of each turn in which its taker took a request, once that
  // turn's requests are all in: for work a taker puts off so that it is done for all of
  // them at once. It must not wait either.
  using TurnEnd = std::function<void(std::size_t loop)>;

  struct Hooks {
    Logger logger;
    LogWriter log_writer;
    Taker taker;
    TurnEnd turn_end;
  };

  HttpServer(HttpServerOptions options, Handler handler, Hooks hooks = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; returns the bound port. Throws std::runtime_error when it can't.
  int Listen();
  // Serves on the calling thread (and the other loops' threads) until Stop().
  void Serve();
  // Stops accepting at once, answers the requests already begun (within their deadline),
  // closes idle connections, and returns once Serve() has returned. Any thread, any time.
  void Stop();

 private:
  HttpServerOptions options_;
  Handler handler_;
  Hooks hooks_;
  int listener_ = -1;
  int port_ = -1;
  std::atomic<bool> stopping_ = false;
  std::unique_ptr<ConnectionSlots> slots_;
  // Bytes of the answers that are being written, all connections together.
  std::atomic<std::size_t> unsent_bytes_ = 0;
  // The loop that takes the next accepted connection (modulo the number of loops).
  std::atomic<std::size_t> next_loop_ = 0;
  std::mutex mutex_;
  std::condition_variable served_changed_;
  bool serving_ = false;
  std::vector<std::unique_ptr<EventLoop>> loops_;
};

}  // namespace storage
