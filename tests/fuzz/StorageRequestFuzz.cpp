// Any bytes on a connection to the storage service, as they may arrive in pieces: the parser
// takes one request after another within its bounds or fails with a status, and the body of
// every whole request is decoded as the service decodes its forms; never a crash, and never
// more kept than the bounds allow.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/FormDecoder.hpp"
#include "server/RequestParser.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets how the rest trickles in: 1 to 256 bytes a read.
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  std::string_view bytes = farm::fuzz::Text(data + 1, size - 1);
  storage::HttpLimits limits;
  limits.body = 64 * 1024;  // small enough for the fuzzer's inputs to reach it
  storage::RequestParser parser(limits);
  while (!bytes.empty()) {
    const std::string_view read = bytes.substr(0, piece);
    const std::size_t used = parser.Feed(read);
    if (used > read.size()) std::abort();
    bytes.remove_prefix(used);
    const storage::RequestParser::State state = parser.Current();
    if (state == storage::RequestParser::State::Failed) {
      const int status = parser.FailureStatus();
      if (status < 400 || status > 599) std::abort();
      return 0;
    }
    if (state == storage::RequestParser::State::Complete) {
      storage::HttpRequest& request = parser.Request();
      if (request.body.size() > limits.body) std::abort();
      if (const std::string* type = request.Header("content-type")) {
        (void)storage::IsFormContentType(*type);
      }
      (void)storage::DecodeForm(request.body);
      parser.Reset();
    } else if (used < read.size()) {
      std::abort();  // only a whole or failed request leaves bytes behind
    }
  }
  return 0;
}
