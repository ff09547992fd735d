// Form posts in the browser build: a synchronous XMLHttpRequest, so the game waits for the
// answer as it does on the desktop. Addresses may be relative to the page ("/api/..."). A page
// being closed (the page marks it in Module.farmPageClosing) refuses to wait; then the post is
// sent as a beacon, which most likely arrives but whose answer can't be read, so it counts as a
// request with no answer. A post that fails while the page stays open is a failure alone, as on
// the desktop: sent again as a beacon it could arrive later, unseen, behind the game's own retry.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/HttpClient.hpp"

namespace {

// Returns the status (0: no answer) and a malloc'ed body (or error text) through `body_out`.
// A request the network refused or broke answers status 0 with the browser's reason, as a
// desktop connection that fails does.
EM_JS(int, FarmPostForm, (const char* url, const char* body, char** body_out), {
  let status = 0;
  let text = "";
  try {
    const request = new XMLHttpRequest();
    request.open("POST", UTF8ToString(url), false);
    request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.send(UTF8ToString(body));
    status = request.status;
    text = request.responseText;
    if (status == 0) text = "the service could not be reached";
  } catch (e) {
    status = 0;
    text = String(e);
    // A page being closed may not wait for answers; the post still goes, unanswered.
    if (Module.farmPageClosing && navigator.sendBeacon) {
      const form = new Blob([UTF8ToString(body)], {
        type:
          "application/x-www-form-urlencoded"
      });
      if (navigator.sendBeacon(UTF8ToString(url), form))
        text += " (sent again as a beacon, whose answer can't be read)";
    }
  }
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  HEAPU32[body_out >> 2] = buffer;
  return status;
});

}  // namespace

namespace engine {

// Browsers refuse time-outs on synchronous requests from the page; the browser's own apply.
HttpResult HttpClient::PostForm(std::string_view url, const Form& fields, const Sent& sent) const {
  char* body = nullptr;
  const int status = FarmPostForm(std::string(url).c_str(), EncodeForm(fields).c_str(), &body);
  // The request waited for its answer: it had left.
  if (status != 0 && sent) sent();
  std::string text = body != nullptr ? body : "";
  std::free(body);
  if (status == 0) return HttpResult::Failure(std::string(url) + ": " + text);
  return HttpResult::Answer(status, std::move(text));
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
