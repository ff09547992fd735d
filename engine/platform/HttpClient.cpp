// Form posts through cpp-httplib (the browser build posts through the browser: HttpClientWeb.cpp).
#ifndef __EMSCRIPTEN__
#include "engine/platform/HttpClient.hpp"

#include <httplib.h>

#include <csignal>
#include <exception>
#include <mutex>

namespace engine {

namespace {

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

}  // namespace

HttpResult HttpClient::PostForm(std::string_view url, const Form& fields) const {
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
    client.set_connection_timeout(timeouts_.connect);
    client.set_read_timeout(timeouts_.read);
    client.set_write_timeout(timeouts_.write);
    client.set_follow_location(false);
    const httplib::Result result =
        client.Post(target.path, EncodeForm(fields), "application/x-www-form-urlencoded");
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
