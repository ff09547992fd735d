// Blocking HTTP form posts (http:// and https://): fields URL-encoded in the order given, the
// answer's body returned whole, every failure returned as a value with a description.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpResult {
 public:
  // An answer that came; a non-2xx status makes it an error that still has its body.
  static HttpResult Answer(int status, std::string body) {
    std::string error;
    if (status < 200 || status >= 300) error = "HTTP status " + std::to_string(status);
    return HttpResult(status, std::move(body), std::move(error));
  }
  static HttpResult Failure(std::string error) { return HttpResult(0, "", std::move(error)); }

  // True when the service answered with a 2xx status.
  bool Ok() const { return status_ >= 200 && status_ < 300 && error_.empty(); }
  // The answer's status; 0 when no answer came.
  int Status() const { return status_; }
  // The answer's body bytes, also for a non-2xx answer.
  const std::string& Body() const { return body_; }
  // What went wrong ("" when Ok): a transport failure, or the status of a non-2xx answer.
  const std::string& Error() const { return error_; }

 private:
  HttpResult(int status, std::string body, std::string error)
      : status_(status), body_(std::move(body)), error_(std::move(error)) {}

  int status_;
  std::string body_;
  std::string error_;
};

class HttpClient {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;
  // Told once the request's last byte has been handed to the system: it has left the process
  // and the service gets it even if the process ends before the answer.
  using Sent = std::function<void()>;

  // The longest one request may take, from connecting to the last byte of the answer.
  static constexpr std::chrono::milliseconds kDefaultDeadline{10'000};

  explicit HttpClient(std::chrono::milliseconds deadline = kDefaultDeadline)
      : deadline_(deadline) {}

  // Posts `fields` as application/x-www-form-urlencoded to `url` and waits for the answer.
  // https:// addresses are checked against the system's certificate authorities; redirects
  // are not followed. A request not answered whole within the deadline (a peer that never
  // answers, or trickles its answer) fails when the deadline passes. `sent`, when given, is
  // called on the posting thread once the whole request has been sent (not when none was).
  HttpResult PostForm(std::string_view url, const Form& fields, const Sent& sent = {}) const;

  std::chrono::milliseconds deadline() const { return deadline_; }

  // "a=1&b=x+y%26z": names and values percent-encoded, a space as "+".
  static std::string EncodeForm(const Form& fields);

 private:
  std::chrono::milliseconds deadline_;
};

}  // namespace engine
