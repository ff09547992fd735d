// Test helper: a stand-in HTTP service on a free loopback port that misbehaves the way a
// hostile or broken peer does: it never answers, trickles its answer a byte at a time, or never
// reads what it is sent.
//
//   StallingService service(StallingService::Mode::Trickle, "HTTP/1.1 200 OK\r\n...");
//   HttpClient(std::chrono::milliseconds(300)).PostForm(service.Url("/api"), {});
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class StallingService {
 public:
  enum class Mode {
    Silent,   // reads the request, then says nothing
    Trickle,  // reads the request, then sends the answer one byte every `step`
    NoRead,   // accepts the connection and never reads from it
  };

  explicit StallingService(Mode mode, std::string answer = "",
                           std::chrono::milliseconds step = std::chrono::milliseconds(50))
      : mode_(mode), answer_(std::move(answer)), step_(step) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      std::abort();
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~StallingService() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listener_);
  }
  StallingService(const StallingService&) = delete;
  StallingService& operator=(const StallingService&) = delete;

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return Address() + path; }
  int connections() const { return accepted_; }
  // How many requests for `path` ("/api/user_storage/get_data") have come in whole.
  int RequestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const std::string& p : paths_) count += p == path ? 1 : 0;
    return count;
  }

 private:
  static constexpr int kPollMs = 10;

  // Waits up to one poll step for `events` on `fd`; false when the test is ending.
  bool Wait(int fd, short events, short& got) const {
    pollfd p{fd, events, 0};
    got = ::poll(&p, 1, kPollMs) > 0 ? p.revents : 0;
    return !stop_;
  }

  void Accept() {
    short got = 0;
    while (Wait(listener_, POLLIN, got)) {
      if ((got & POLLIN) == 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++accepted_;
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  // Reads until the head and the body its Content-Length announces are in, or the peer is gone.
  bool ReadRequest(int fd) {
    std::string text;
    short got = 0;
    while (Wait(fd, POLLIN, got)) {
      if ((got & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      text.append(buffer, static_cast<std::size_t>(n));
      const std::size_t head_end = text.find("\r\n\r\n");
      if (head_end == std::string::npos) continue;
      std::size_t body = 0;
      if (const std::size_t at = text.find("Content-Length: "); at < head_end)
        body = std::strtoul(text.c_str() + at + 16, nullptr, 10);
      if (text.size() < head_end + 4 + body) continue;
      // "POST /path HTTP/1.1"
      const std::size_t path_start = text.find(' ') + 1;
      std::lock_guard<std::mutex> lock(mutex_);
      paths_.push_back(text.substr(path_start, text.find(' ', path_start) - path_start));
      return true;
    }
    return false;
  }

  void Serve(int fd) {
    if (mode_ != Mode::NoRead && ReadRequest(fd) && mode_ == Mode::Trickle) {
      for (const char byte : answer_) {
        if (stop_ || ::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;
        std::this_thread::sleep_for(step_);
      }
    }
    // Holds the connection open, unanswered, until the peer leaves or the test ends.
    short got = 0;
    while (Wait(fd, mode_ == Mode::NoRead ? POLLRDHUP : POLLIN, got)) {
      if ((got & (POLLHUP | POLLERR | POLLRDHUP)) != 0) break;
      char buffer[4096];
      if ((got & POLLIN) != 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
    }
    ::close(fd);
  }

  const Mode mode_;
  const std::string answer_;
  const std::chrono::milliseconds step_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> paths_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, until it is joined
  std::thread acceptor_;
};

}  // namespace engine
