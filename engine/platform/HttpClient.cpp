// Form posts through cpp-httplib (the browser build posts through the browser: HttpClientWeb.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/platform/HttpClient.hpp"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <mutex>
#include <thread>

namespace engine {

namespace {

constexpr std::size_t kBodyPiece = 64 * 1024;

struct ParsedUrl {
  std::string origin;  // scheme://host[:port]
  std::string path;    // path and query, at least "/"
};

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Splits an http:// or https:// address; the text of the error otherwise.
std::string ParseUrl(std::string_view url, ParsedUrl& out) {
  std::string_view rest;
  std::string scheme;
  if (StartsWithNoCase(url, "http://")) {
    scheme = "http";
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, "https://")) {
    scheme = "https";
    rest = url.substr(8);
  } else {
    return "not an http:// or https:// address";
  }
  const std::size_t authority_end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authority_end);
  if (authority.empty()) return "no host in the address";
  if (authority.find('@') != std::string_view::npos)
    return "user names in addresses are not supported";
  // The port, when given, is digits after the last colon outside an IPv6 literal.
  const std::size_t colon = authority.rfind(':');
  const std::size_t bracket = authority.rfind(']');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(port)) > 65535) {
      return "bad port in the address";
    }
  }
  std::string path(authority_end == std::string_view::npos ? "" : rest.substr(authority_end));
  if (const std::size_t hash = path.find('#'); hash != std::string::npos) path.resize(hash);
  if (path.empty() || path.front() != '/') {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on inserting at the front.
    std::string rooted(1, '/');
    rooted.append(path);
    path = std::move(rooted);
  }
  out.origin = scheme + "://" + std::string(authority);
  out.path = std::move(path);
  return "";
}

// A peer that closes while a request is still being sent (a service refusing a body too large
// for it, say) makes the next write raise SIGPIPE, which ends the process; the library sends
// without MSG_NOSIGNAL, so the signal is ignored and the write fails instead, as a transport
// failure of that one request.
void IgnoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// cpp-httplib's time-outs count per read and per write, so a peer that sends one byte every
// few seconds holds a request for good. This watch stops the client when the whole exchange
// has run past its deadline; the stop makes the blocked read or write fail at once.
class DeadlineWatch {
 public:
  DeadlineWatch(httplib::Client& client, std::chrono::milliseconds deadline)
      : thread_([this, &client, deadline] { Watch(client, deadline); }) {}
  ~DeadlineWatch() { Finish(); }
  DeadlineWatch(const DeadlineWatch&) = delete;
  DeadlineWatch& operator=(const DeadlineWatch&) = delete;

  // Ends the watch once the request has returned; true when the deadline had passed.
  bool Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable()) thread_.join();
    return passed_;
  }

 private:
  void Watch(httplib::Client& client, std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (changed_.wait_for(lock, deadline, [this] { return done_; })) return;
    passed_ = true;
    // A stop only reaches a request that holds its socket: one still connecting (bounded by
    // the connection time-out) is stopped again until it gives up.
    while (!done_) {
      lock.unlock();
      client.stop();
      lock.lock();
      changed_.wait_for(lock, std::chrono::milliseconds(5), [this] { return done_; });
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool passed_ = false;
  std::thread thread_;  // last: it starts once the members it uses are made
};

// "10 s", "0.25 s".
std::string SecondsText(std::chrono::milliseconds time) {
  std::string text = std::to_string(time.count() / 1000);
  if (const long long rest = time.count() % 1000; rest != 0) {
    std::string fraction = std::to_string(rest + 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

}  // namespace

HttpResult HttpClient::PostForm(std::string_view url, const Form& fields, const Sent& sent) const {
  IgnoreBrokenPipes();
  ParsedUrl target;
  if (std::string error = ParseUrl(url, target); !error.empty()) {
    return HttpResult::Failure(error + ": " + std::string(url));
  }
  try {
    httplib::Client client(target.origin);
    if (!client.is_valid()) return HttpResult::Failure("can't make a client for " + target.origin);
    // Without it every request waits ~40 ms on Nagle's algorithm.
    client.set_tcp_nodelay(true);
    // No single step may outlast the whole; the watch ends the exchange at its deadline.
    client.set_connection_timeout(deadline_);
    client.set_read_timeout(deadline_);
    client.set_write_timeout(deadline_);
    client.set_follow_location(false);
    const std::string body = EncodeForm(fields);
    const auto started = std::chrono::steady_clock::now();
    DeadlineWatch watch(client, deadline_);
    // The body goes in pieces so that the caller hears when its last byte has left.
    const httplib::Result result = client.Post(
        target.path, body.size(),
        [&body, &sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          const std::size_t piece = std::min(length, kBodyPiece);
          if (!sink.write(body.data() + offset, piece)) return false;
          if (offset + piece == body.size() && sent) sent();
          return true;
        },
        "application/x-www-form-urlencoded");
    // The step's own time-out may end a silent exchange a moment before the watch does.
    const bool late = watch.Finish() || std::chrono::steady_clock::now() - started >= deadline_;
    if (!result && late) {
      return HttpResult::Failure("no whole answer from " + target.origin + target.path +
                                 " within " + SecondsText(deadline_));
    }
    if (!result) {
      return HttpResult::Failure("request to " + target.origin + target.path +
                                 " failed: " + httplib::to_string(result.error()));
    }
    return HttpResult::Answer(result->status, result->body);
  } catch (const std::exception& e) {
    return HttpResult::Failure(std::string("request failed: ") + e.what());
  }
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
