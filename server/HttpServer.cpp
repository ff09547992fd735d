// The service's HTTP/1.1 server: event loops over non-blocking sockets, deadlines on every
// request, and a worker pool for the handler.
#include "server/HttpServer.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "server/WorkerPool.hpp"

namespace storage {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kListenerId = 0;
constexpr std::uint64_t kWakeId = 1;
constexpr std::size_t kReadChunk = 64 * 1024;
// One connection reads at most this much per wake-up, so a fast client can't hold its loop.
constexpr std::size_t kReadPerWake = 256 * 1024;
// After its last answer a connection is shut for writing and read (and dropped) for this
// long: closing at once, with the rest of a refused body unread, would reset the connection
// and could lose the answer before the client reads it.
// What is read in that time is bounded too: the rest of a body over the limit (which an
// honest client sends before it reads the answer), or a little of anything else.
constexpr std::chrono::milliseconds kLinger{1000};
constexpr std::size_t kLingerBytes = 16 * 1024;
constexpr std::chrono::milliseconds kAcceptPause{100};
// Log lines a loop holds back at most before it writes them, whatever their delay.
constexpr std::size_t kHeldLogBytes = 16 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

// The head of an answer, into `out` (emptied first, its room kept); its body goes out after it
// as it is, never copied. A 304 says nothing of a body; a HEAD's head is the one a GET gets,
// its length included (the body itself is not sent, see Respond).
void SerializeHead(const HttpResponse& response, bool close, bool http_1_0, std::string& out) {
  const bool no_body = response.status == 304;
  out.clear();
  out.reserve(160);
  out += "HTTP/1.1 ";
  out += std::to_string(response.status);
  out += ' ';
  out += Reason(response.status);
  out += "\r\n";
  if (!no_body) {
    out += "Content-Type: ";
    out += response.content_type;
    out += "\r\nContent-Length: ";
    out += std::to_string(response.body.size());
    out += "\r\n";
  }
  for (const auto& [name, value] : response.headers) {
    out += name;
    out += ": ";
    out += value;
    out += "\r\n";
  }
  if (close) {
    out += "Connection: close\r\n";
  } else if (http_1_0) {
    out += "Connection: keep-alive\r\n";
  }
  out += "\r\n";
}

// What an answer's head may take, counted before the head is made.
constexpr std::size_t kHeadAllowance = 512;

std::string PeerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof(text));
    return text;
  }
  if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
    const std::string_view mapped = "::ffff:";
    std::string_view shown(text);
    // An IPv4 client of a dual-stack socket is the same client as over IPv4.
    if (shown.rfind(mapped, 0) == 0 && shown.find('.') != std::string_view::npos) {
      shown.remove_prefix(mapped.size());
    }
    return std::string(shown);
  }
  return "unknown";
}

}  // namespace

class HttpServer::EventLoop {
 public:
  EventLoop(HttpServer& server, WorkerPool& workers, std::size_t index)
      : server_(server), workers_(workers), index_(index) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
      Release();
      throw std::runtime_error("can't create an event loop");
    }
    Watch(server_.listener_, kListenerId, EPOLLIN | EPOLLEXCLUSIVE);
    Watch(wake_, kWakeId, EPOLLIN);
  }
  ~EventLoop() {
    for (auto& [id, connection] : connections_) {
      if (!connection->closed) Close(*connection);
    }
    // Connections handed over after this loop had stopped.
    for (const Arrival& arrival : arrivals_) {
      close(arrival.fd);
      server_.slots_->Give(arrival.peer);
    }
    Release();
  }
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  void Run();
  void Wake() noexcept {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof(one));
  }
  // Takes the answer to a request of one of this loop's connections (none: no answer could be
  // made); any thread. Room for it was made when the request was dispatched, so this
  // allocates nothing.
  void Complete(std::uint64_t connection, std::optional<HttpResponse> response,
                double ms) noexcept {
    std::lock_guard lock(completions_mutex_);
    // A loop that has answers waiting has been woken already and takes them all at once; an
    // answer the loop made itself is taken before it next waits.
    if (std::this_thread::get_id() == thread_) {
      answered_itself_ = true;
    } else if (completions_.empty()) {
      Wake();
    }
    // Woken under the lock: once the loop has taken this answer it may end, and nothing of
    // it may be touched after that.
    completions_.push_back({connection, std::move(response), ms});
  }
  std::size_t Room() const noexcept {
    const HttpServerOptions& options = server_.options_;
    const std::size_t unsent = server_.unsent_bytes_;
    const std::size_t room =
        unsent < options.max_unsent_bytes ? options.max_unsent_bytes - unsent : 0;
    return room > kHeadAllowance ? room - kHeadAllowance : 0;
  }
  // Takes a connection another loop accepted; any thread. May throw std::bad_alloc, having
  // taken nothing.
  void HandOver(int fd, const sockaddr_storage& address, std::string peer) {
    {
      std::lock_guard lock(arrivals_mutex_);
      arrivals_.push_back({fd, address, std::move(peer)});
    }
    Wake();
  }

 private:
  enum class Phase { Reading, Working, Writing, Lingering };

  struct Connection {
    int fd = -1;
    std::uint64_t id = 0;
    std::string peer;
    RequestParser parser;
    Phase phase = Phase::Reading;
    // Bytes that came after the request being served: the start of the next one.
    std::string leftover;
    // The answer being written: its head, then its body, `out_sent` bytes of both already
    // out. `held` of the server's unsent bytes are this answer's until it is out.
    std::string head;
    std::string body;
    std::size_t out_sent = 0;
    std::size_t held = 0;
    bool continue_sent = false;
    bool close_after_write = false;
    bool closed = false;
    bool watched = false;
    std::uint32_t events = 0;
    std::size_t linger_left = 0;
    Clock::time_point deadline = Clock::time_point::max();

    explicit Connection(const HttpLimits& limits) : parser(limits) {}
  };

  struct Completion {
    std::uint64_t id;
    std::optional<HttpResponse> response;
    double ms;
  };

  struct Arrival {
    int fd;
    sockaddr_storage address;
    std::string peer;
  };

  struct Deadline {
    Clock::time_point at;
    std::uint64_t id;
    bool operator>(const Deadline& other) const { return at > other.at; }
  };

  void Watch(int fd, std::uint64_t id, std::uint32_t events) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
  }
  // What the loop is told of: a connection keeps what it had until it wants something else,
  // so a request answered at once costs no change of the watch at all.
  void WatchFor(Connection& connection, std::uint32_t events) {
    // A half-close is news only to a connection that reads: one that writes would be told
    // of it again and again until its answer is out.
    if (events & EPOLLIN) events |= EPOLLRDHUP;
    if (connection.watched && connection.events == events) return;
    epoll_event event{};
    event.events = events;
    event.data.u64 = connection.id;
    epoll_ctl(epoll_, connection.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.fd, &event);
    connection.watched = true;
    connection.events = events;
  }
  void Unwatch(Connection& connection) noexcept {
    if (connection.watched) epoll_ctl(epoll_, EPOLL_CTL_DEL, connection.fd, nullptr);
    connection.watched = false;
  }
  void SetDeadline(Connection& connection, Clock::time_point at) {
    connection.deadline = at;
    if (at != Clock::time_point::max()) deadlines_.push({at, connection.id});
  }
  void Release() {
    if (epoll_ >= 0) close(epoll_);
    if (wake_ >= 0) close(wake_);
    epoll_ = wake_ = -1;
  }
  // Runs one step of a connection's work. Out of memory, the connection is closed (which
  // frees what it held) and the loop goes on with the others: no allocation failure ends the
  // service.
  template <class Step>
  void Guarded(Connection& connection, Step&& step) {
    try {
      step();
    } catch (const std::bad_alloc&) {
      Close(connection);
    } catch (const std::length_error&) {
      Close(connection);
    }
  }

  int NextTimeout() const;
  void Accept();
  void Adopt(int fd, const sockaddr_storage& address, std::string peer);
  void TakeArrivals();
  void OnEvent(std::uint64_t id, std::uint32_t events);
  void Read(Connection& connection);
  // False once the connection no longer reads (its request is complete, refused or closed).
  bool Consume(Connection& connection, std::string_view bytes);
  void Dispatch(Connection& connection);
  void EndTurn() noexcept;
  void TakeCompletions();
  void Respond(Connection& connection, HttpResponse response, double ms, bool refused);
  void Refuse(Connection& connection, int status);
  void Write(Connection& connection);
  void SendDone(Connection& connection);
  void NextRequest(Connection& connection);
  void Linger(Connection& connection);
  // The request log: lines gathered while the loop turns, written at the turn's end once the
  // oldest is `log_delay` old or they fill `kHeldLogBytes` (at once when the delay is 0).
  void Log(const HttpExchange& exchange) noexcept;
  // Writes the lines gathered, once they are due (or, `at_once`, now).
  void FlushLog(Clock::time_point now, bool at_once) noexcept;
  void Expire(Clock::time_point now);
  void BeginStop();
  // Never allocates, never throws.
  void Close(Connection& connection) noexcept;

  HttpServer& server_;
  WorkerPool& workers_;
  const std::size_t index_;
  int epoll_ = -1;
  int wake_ = -1;
  // While set, the listener is out of this loop's watch until then.
  std::optional<Clock::time_point> accept_resumes_;
  std::uint64_t next_id_ = 2;
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  // Kept with room for every connection (made as each is adopted), so that closing one
  // never needs memory.
  std::vector<std::uint64_t> closed_;
  std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
  bool stop_seen_ = false;
  std::mutex completions_mutex_;
  // Both with room for an answer to every connection: Complete never allocates.
  std::vector<Completion> completions_;
  std::vector<Completion> taking_;
  std::mutex arrivals_mutex_;
  std::vector<Arrival> arrivals_;
  std::atomic<std::thread::id> thread_{};
  // Set (on the loop's own thread) when the loop answered a request itself.
  bool answered_itself_ = false;
  // Set when the taker took a request since the turn's end was last told.
  bool took_ = false;
  std::string log_lines_;
  // When the oldest of log_lines_ was added.
  Clock::time_point log_since_;
};

void HttpServer::EventLoop::Run() {
  thread_ = std::this_thread::get_id();
  std::array<epoll_event, 256> events{};
  for (;;) {
    // Answers the loop made itself while it took others, and requests taken while it
    // answered (the next of a pipelining client), wait for no wake-up.
    const int timeout = answered_itself_ || took_ ? 0 : NextTimeout();
    answered_itself_ = false;
    const int count = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
    if (count < 0 && errno != EINTR) break;
    for (int i = 0; i < count; ++i) {
      const std::uint64_t id = events[static_cast<std::size_t>(i)].data.u64;
      if (id == kListenerId) {
        Accept();
      } else if (id == kWakeId) {
        std::uint64_t ignored = 0;
        [[maybe_unused]] const ssize_t got = read(wake_, &ignored, sizeof(ignored));
      } else {
        OnEvent(id, events[static_cast<std::size_t>(i)].events);
      }
    }
    TakeArrivals();
    EndTurn();
    TakeCompletions();
    Expire(Clock::now());
    if (accept_resumes_ && Clock::now() >= *accept_resumes_ && !server_.stopping_) {
      accept_resumes_.reset();
      Watch(server_.listener_, kListenerId, EPOLLIN | EPOLLEXCLUSIVE);
    }
    if (server_.stopping_ && !stop_seen_) BeginStop();
    for (const std::uint64_t id : closed_) connections_.erase(id);
    closed_.clear();
    const bool ending = stop_seen_ && connections_.empty();
    FlushLog(Clock::now(), ending);
    if (ending) break;
  }
  FlushLog(Clock::now(), true);
}

int HttpServer::EventLoop::NextTimeout() const {
  constexpr int kLongest = 1000;
  std::optional<Clock::time_point> next;
  if (!deadlines_.empty()) next = deadlines_.top().at;
  if (!log_lines_.empty()) {
    const Clock::time_point log_due = log_since_ + server_.options_.log_delay;
    if (!next || log_due < *next) next = log_due;
  }
  if (!next) return kLongest;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*next - Clock::now());
  return static_cast<int>(std::clamp<long long>(left.count() + 1, 0, kLongest));
}

void HttpServer::EventLoop::Accept() {
  // A few at a time, so that a burst of connects doesn't keep this loop from its own.
  for (int i = 0; i < 64 && !server_.stopping_; ++i) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int fd = accept4(server_.listener_, reinterpret_cast<sockaddr*>(&address), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors or memory: the waiting connection would wake the loop again at
        // once, for ever. It waits in the backlog while this loop rests from accepting.
        epoll_ctl(epoll_, EPOLL_CTL_DEL, server_.listener_, nullptr);
        accept_resumes_ = Clock::now() + kAcceptPause;
      }
      return;
    }
    bool counted = false;
    std::string peer;
    try {
      peer = PeerAddress(address);
      counted = server_.slots_->Take(peer);
      if (!counted) {
        close(fd);
        continue;
      }
      // Whichever loop the listener woke, the connections go to the loops in turn: a burst
      // of connects taken by one loop would leave it alone with all of their requests.
      EventLoop& loop = *server_.loops_[server_.next_loop_++ % server_.loops_.size()];
      if (&loop == this) {
        Adopt(fd, address, peer);
      } else {
        loop.HandOver(fd, address, peer);
      }
    } catch (const std::bad_alloc&) {
      // Nothing took the connection: it goes, and its slot with it.
      close(fd);
      if (counted) server_.slots_->Give(peer);
    }
  }
}

// Throws std::bad_alloc only before the connection is adopted; it is then closed.
void HttpServer::EventLoop::Adopt(int fd, const sockaddr_storage& address, std::string peer) {
  (void)address;
  std::unique_ptr<Connection> connection;
  try {
    connection = std::make_unique<Connection>(server_.options_.limits);
    connection->peer = std::move(peer);
    // Room to close and to answer every connection of the loop, made now while a failure
    // costs only this one.
    const std::size_t room = connections_.size() + 1;
    closed_.reserve(room);
    taking_.reserve(room);
    {
      std::lock_guard lock(completions_mutex_);
      completions_.reserve(room);
    }
    connection->fd = fd;
    connection->id = next_id_++;
    connections_.emplace(connection->id, nullptr);
  } catch (const std::bad_alloc&) {
    close(fd);
    server_.slots_->Give(connection ? connection->peer : peer);
    return;
  }
  Connection& adopted = *connection;
  connections_[adopted.id] = std::move(connection);
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
  WatchFor(adopted, EPOLLIN);
  Guarded(adopted, [&] { SetDeadline(adopted, Clock::now() + server_.options_.idle_timeout); });
  // A connection that arrives once this loop is stopping waits for nothing: it is closed
  // as the idle ones were.
  if (stop_seen_) Close(adopted);
}

void HttpServer::EventLoop::TakeArrivals() {
  std::vector<Arrival> arrived;
  {
    std::lock_guard lock(arrivals_mutex_);
    arrived.swap(arrivals_);
  }
  for (Arrival& arrival : arrived) Adopt(arrival.fd, arrival.address, std::move(arrival.peer));
}

void HttpServer::EventLoop::OnEvent(std::uint64_t id, std::uint32_t events) {
  const auto found = connections_.find(id);
  if (found == connections_.end() || found->second->closed) return;
  Connection& connection = *found->second;
  // Whatever woke a connection that is writing (room to write, or a hang-up), the next send
  // tells which; one that is reading reads, and a closed or broken socket shows there.
  Guarded(connection, [&] {
    if (connection.phase == Phase::Working) {
      // Bytes of a next request (or a hang-up) while this one works: read once it's answered.
      Unwatch(connection);
    } else if (connection.phase == Phase::Writing) {
      Write(connection);
    } else if (connection.phase == Phase::Reading || connection.phase == Phase::Lingering) {
      if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) Read(connection);
    }
  });
}

void HttpServer::EventLoop::Read(Connection& connection) {
  char buffer[kReadChunk];
  std::size_t total = 0;
  while (total < kReadPerWake && !connection.closed) {
    const ssize_t got = recv(connection.fd, buffer, sizeof(buffer), 0);
    if (got > 0) {
      total += static_cast<std::size_t>(got);
      if (!Consume(connection, std::string_view(buffer, static_cast<std::size_t>(got)))) return;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // The client closed (or broke) the connection: a request it didn't finish is dropped.
    Close(connection);
    return;
  }
}

bool HttpServer::EventLoop::Consume(Connection& connection, std::string_view bytes) {
  if (connection.phase == Phase::Lingering) {
    if (bytes.size() > connection.linger_left) {
      Close(connection);
      return false;
    }
    connection.linger_left -= bytes.size();
    return true;
  }
  RequestParser& parser = connection.parser;
  const bool was_started = parser.Started();
  const std::size_t used = parser.Feed(bytes);
  if (!was_started && parser.Started()) {
    SetDeadline(connection, Clock::now() + server_.options_.request_timeout);
  }
  switch (parser.Current()) {
    case RequestParser::State::Failed:
      Refuse(connection, parser.FailureStatus());
      return false;
    case RequestParser::State::Complete:
      connection.leftover.assign(bytes.substr(used));
      Dispatch(connection);
      return false;
    default:
      break;
  }
  if (parser.HeadComplete() && parser.Request().expects_continue && !connection.continue_sent) {
    connection.continue_sent = true;
    // Short enough for any socket buffer; a client that doesn't read it sends its body anyway.
    [[maybe_unused]] const ssize_t sent =
        send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
  }
  return true;
}

void HttpServer::EventLoop::Dispatch(Connection& connection) {
  connection.phase = Phase::Working;
  // No deadline while the service works: the time is the service's, not the client's.
  connection.deadline = Clock::time_point::max();
  // The connection stays watched: most clients send nothing more before their answer, and
  // one that does is unwatched when its bytes wake the loop (OnEvent).
  // The connection outlives the work: nothing closes a connection that is working (but for
  // a failure to post it, below, when nothing is under way).
  const HttpRequest* request = &connection.parser.Request();
  const Reply reply(*this, connection.id);
  if (server_.hooks_.taker) {
    bool taken = false;
    try {
      taken = server_.hooks_.taker(*request, connection.peer, reply, index_);
    } catch (...) {
      // Nothing was taken: the handler meets the request as it would have anyway.
    }
    if (taken) {
      took_ = true;
      return;
    }
  }
  workers_.Post([this, request, reply, peer = connection.peer] {
    std::optional<HttpResponse> response;
    try {
      response = server_.handler_(*request, peer);
    } catch (...) {
      try {
        response = HttpResponse{500, server_.options_.refusal_body, {}};
      } catch (...) {
        // Out of memory even for that: the loop answers what it can.
      }
    }
    if (response) {
      reply.Send(std::move(*response));
    } else {
      reply.Fail();
    }
  });
}

void HttpServer::Reply::Send(HttpResponse response) const noexcept {
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
          .count();
  loop_->Complete(connection_, std::move(response), ms);
}

void HttpServer::Reply::Fail() const noexcept {
  loop_->Complete(connection_, std::nullopt, 0);
}

std::size_t HttpServer::Reply::Room() const noexcept {
  return loop_->Room();
}

void HttpServer::EventLoop::EndTurn() noexcept {
  if (!took_) return;
  took_ = false;
  try {
    if (server_.hooks_.turn_end) server_.hooks_.turn_end(index_);
  } catch (...) {
    // The hook answers what it took however it ends.
  }
}

void HttpServer::EventLoop::TakeCompletions() {
  {
    std::lock_guard lock(completions_mutex_);
    // Both keep their room: the one handed over is empty, with the room the other had.
    taking_.swap(completions_);
  }
  for (Completion& completion : taking_) {
    const auto found = connections_.find(completion.id);
    if (found == connections_.end()) continue;
    Connection& connection = *found->second;
    Guarded(connection, [&] {
      if (completion.response) {
        Respond(connection, std::move(*completion.response), completion.ms, false);
      } else {
        Respond(connection, {503, server_.options_.refusal_body, {}}, completion.ms, true);
      }
    });
  }
  taking_.clear();
}

void HttpServer::EventLoop::Respond(Connection& connection, HttpResponse response, double ms,
                                    bool refused) {
  const HttpRequest& request = connection.parser.Request();
  // An answer that would hold more than its share of memory while its client reads it is
  // not made: a 503 goes instead, and the body is dropped at once. The 503 itself always
  // goes (it is small, and one per connection at most).
  std::size_t size = response.body.size() + kHeadAllowance;
  const std::size_t per_connection = server_.options_.max_unsent_bytes_per_connection;
  if (size > per_connection ||
      server_.unsent_bytes_.fetch_add(size) + size > server_.options_.max_unsent_bytes) {
    if (size <= per_connection) server_.unsent_bytes_ -= size;
    response = {503, server_.options_.refusal_body, {}};
    size = response.body.size() + kHeadAllowance;
    server_.unsent_bytes_ += size;
  }
  connection.held = size;
  // A refused request leaves the connection out of step: nothing after it can be read.
  const bool close = refused || !request.keep_alive || server_.stopping_;
  Log({request, response, request.content_length.value_or(request.body.size()), ms});
  SerializeHead(response, close, request.http_1_0, connection.head);
  // A HEAD gets the head alone, so a client that keeps the connection reads the next answer
  // right after it.
  if (request.method != "HEAD" && response.status != 304) {
    connection.body = std::move(response.body);
  }
  connection.out_sent = 0;
  connection.close_after_write = close;
  connection.linger_left =
      kLingerBytes + (response.status == 413 ? server_.options_.limits.body : 0);
  connection.phase = Phase::Writing;
  SetDeadline(connection, Clock::now() + server_.options_.request_timeout);
  Write(connection);
}

// A line that can't be made (out of memory) is lost, never the answer it goes with.
void HttpServer::EventLoop::Log(const HttpExchange& exchange) noexcept {
  if (!server_.hooks_.logger) return;
  const std::size_t before = log_lines_.size();
  try {
    server_.hooks_.logger(exchange, log_lines_);
  } catch (...) {
    log_lines_.resize(before);
  }
  if (before == 0) log_since_ = Clock::now();
}

void HttpServer::EventLoop::FlushLog(Clock::time_point now, bool at_once) noexcept {
  if (log_lines_.empty()) return;
  if (!at_once && log_lines_.size() < kHeldLogBytes &&
      now - log_since_ < server_.options_.log_delay) {
    return;
  }
  try {
    if (server_.hooks_.log_writer) server_.hooks_.log_writer(log_lines_);
  } catch (...) {
  }
  log_lines_.clear();
}

void HttpServer::EventLoop::Refuse(Connection& connection, int status) {
  Respond(connection, {status, server_.options_.refusal_body, {}}, 0, true);
}

void HttpServer::EventLoop::Write(Connection& connection) {
  const std::size_t total = connection.head.size() + connection.body.size();
  while (connection.out_sent < total) {
    iovec parts[2];
    int count = 0;
    if (connection.out_sent < connection.head.size()) {
      parts[count++] = {connection.head.data() + connection.out_sent,
                        connection.head.size() - connection.out_sent};
    }
    const std::size_t body_sent = connection.out_sent > connection.head.size()
                                      ? connection.out_sent - connection.head.size()
                                      : 0;
    if (body_sent < connection.body.size()) {
      parts[count++] = {connection.body.data() + body_sent, connection.body.size() - body_sent};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    const ssize_t sent = sendmsg(connection.fd, &message, MSG_NOSIGNAL);
    if (sent > 0) {
      connection.out_sent += static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WatchFor(connection, EPOLLOUT);
      return;
    } else {
      Close(connection);
      return;
    }
  }
  SendDone(connection);
  if (connection.close_after_write) {
    Linger(connection);
  } else {
    NextRequest(connection);
  }
}

// The answer is out: its body's memory and its share of the unsent bytes go (the head's
// little room is kept for the next answer).
void HttpServer::EventLoop::SendDone(Connection& connection) {
  connection.head.clear();
  std::string().swap(connection.body);
  server_.unsent_bytes_ -= connection.held;
  connection.held = 0;
}

void HttpServer::EventLoop::NextRequest(Connection& connection) {
  connection.parser.Reset();
  connection.continue_sent = false;
  connection.phase = Phase::Reading;
  SetDeadline(connection, Clock::now() + server_.options_.idle_timeout);
  WatchFor(connection, EPOLLIN);
  if (!connection.leftover.empty()) {
    const std::string pending = std::move(connection.leftover);
    connection.leftover.clear();
    Consume(connection, pending);
  }
}

void HttpServer::EventLoop::Linger(Connection& connection) {
  shutdown(connection.fd, SHUT_WR);
  connection.phase = Phase::Lingering;
  connection.leftover.clear();
  SetDeadline(connection, Clock::now() + std::min<std::chrono::milliseconds>(
                                             kLinger, server_.options_.request_timeout));
  WatchFor(connection, EPOLLIN);
}

void HttpServer::EventLoop::Expire(Clock::time_point now) {
  while (!deadlines_.empty() && deadlines_.top().at <= now) {
    const Deadline due = deadlines_.top();
    deadlines_.pop();
    const auto found = connections_.find(due.id);
    if (found == connections_.end()) continue;
    Connection& connection = *found->second;
    // A deadline that was moved since leaves a stale entry behind: skip it.
    if (connection.closed || connection.deadline != due.at) continue;
    if (connection.phase == Phase::Reading && connection.parser.Started()) {
      Guarded(connection, [&] { Refuse(connection, 408); });
    } else {
      Close(connection);
    }
  }
}

void HttpServer::EventLoop::BeginStop() {
  stop_seen_ = true;
  epoll_ctl(epoll_, EPOLL_CTL_DEL, server_.listener_, nullptr);
  // Connections waiting for a next request go now; a request begun is still answered.
  for (auto& [id, connection] : connections_) {
    if (!connection->closed && connection->phase == Phase::Reading &&
        !connection->parser.Started() && connection->leftover.empty()) {
      Close(*connection);
    }
  }
}

void HttpServer::EventLoop::Close(Connection& connection) noexcept {
  if (connection.closed) return;
  Unwatch(connection);
  close(connection.fd);
  connection.fd = -1;
  connection.closed = true;
  server_.unsent_bytes_ -= connection.held;
  connection.held = 0;
  server_.slots_->Give(connection.peer);
  closed_.push_back(connection.id);
}

HttpServer::HttpServer(HttpServerOptions options, Handler handler, Hooks hooks)
    : options_(std::move(options)), handler_(std::move(handler)), hooks_(std::move(hooks)) {
  if (options_.workers == 0) options_.workers = 1;
  if (options_.event_loops == 0) options_.event_loops = 1;
  slots_ = std::make_unique<ConnectionSlots>(
      options_.max_connections, options_.max_connections_per_address, options_.unbounded_addresses);
}

HttpServer::~HttpServer() {
  Stop();
  if (listener_ >= 0) close(listener_);
}

int HttpServer::Listen() {
  if (port_ >= 0) return port_;
  const std::string where = options_.host + ":" + std::to_string(options_.port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(options_.port);
  if (getaddrinfo(options_.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
    throw std::runtime_error("can't listen on " + where + ": unknown address");
  }
  std::string failure = "no address";
  for (addrinfo* address = found; address; address = address->ai_next) {
    const int fd = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address->ai_protocol);
    if (fd < 0) continue;
    // Plain SO_REUSEADDR, no SO_REUSEPORT: a second service must not share a port in use.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (bind(fd, address->ai_addr, address->ai_addrlen) == 0 && listen(fd, options_.backlog) == 0) {
      listener_ = fd;
      break;
    }
    failure = std::strerror(errno);
    close(fd);
  }
  freeaddrinfo(found);
  if (listener_ < 0) throw std::runtime_error("can't listen on " + where + ": " + failure);
  sockaddr_storage bound{};
  socklen_t length = sizeof(bound);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  return port_;
}

void HttpServer::Serve() {
  Listen();
  auto workers = std::make_unique<WorkerPool>(options_.workers);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (std::size_t i = 0; i < options_.event_loops; ++i) {
      loops_.push_back(std::make_unique<EventLoop>(*this, *workers, i));
    }
    serving_ = true;
  }
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < loops_.size(); ++i) {
    threads.emplace_back([loop = loops_[i].get()] { loop->Run(); });
  }
  loops_[0]->Run();
  for (std::thread& thread : threads) thread.join();
  // The workers go first: the last of them may still be waking its loop.
  workers.reset();
  std::lock_guard lock(mutex_);
  loops_.clear();
  serving_ = false;
  served_changed_.notify_all();
}

void HttpServer::Stop() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  // No new connections from here on; the loops finish what they hold.
  if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
  for (const auto& loop : loops_) loop->Wake();
  served_changed_.wait(lock, [&] { return !serving_; });
}

}  // namespace storage
