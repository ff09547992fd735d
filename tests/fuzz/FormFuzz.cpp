// Any bytes as a form body and as its Content-Type: the decoder gives the fields or nothing,
// within its field bound; never a crash.
#include <cstdint>
#include <cstdlib>

#include "server/FormDecoder.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = farm::fuzz::Text(data, size);
  (void)storage::IsFormContentType(text);
  constexpr std::size_t kFields = 64;
  if (const auto form = storage::DecodeForm(text, kFields); form && form->size() > kFields) {
    std::abort();
  }
  return 0;
}
