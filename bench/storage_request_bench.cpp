// What the storage service's event loop spends on one save before it reaches the group
// commit: reading the request as it arrives and decoding its form, for saves of 10 KB and
// 1 MB (plain, and XML with its markup percent-encoded as the game sends it), beside a plain
// copy of the same bytes (the least any server does with them).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "server/FormDecoder.hpp"
#include "server/RequestParser.hpp"

namespace {

// A save's XML as the game's client sends it: every markup character percent-encoded.
std::string EncodedXml(std::size_t size) {
  const std::string line = "<Buildable Name=\"Wheat\" X=\"1.5\" Y=\"-2\" Ready=\"false\" />\n";
  const char* hex = "0123456789ABCDEF";
  std::string encoded;
  while (encoded.size() < size) {
    for (const char c : line) {
      if (std::strchr("<>\"= /\n", c)) {
        encoded += '%';
        encoded += hex[static_cast<unsigned char>(c) >> 4];
        encoded += hex[c & 15];
      } else {
        encoded += c;
      }
    }
  }
  return encoded;
}

std::string PlainDocument(const benchmark::State& state) {
  return std::string(static_cast<std::size_t>(state.range(0)), 'x');
}

std::string SaveRequest(const std::string& document) {
  const std::string body = "token=" + std::string(43, 't') + "&key=Data&data=" + document;
  return "POST /api/user_storage/write_data HTTP/1.1\r\nHost: 127.0.0.1:3005\r\n"
         "User-Agent: wrk\r\nAccept: */*\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

void ReadAndDecode(benchmark::State& state, const std::string& request) {
  const storage::HttpLimits limits;
  for (auto _ : state) {
    storage::RequestParser parser(limits);
    parser.Feed(request);
    auto form = storage::DecodeForm(parser.Request().body);
    benchmark::DoNotOptimize(form);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}

// The range is the document's size in bytes.
void ReadAndDecodeAPlainSave(benchmark::State& state) {
  ReadAndDecode(state, SaveRequest(PlainDocument(state)));
}
BENCHMARK(ReadAndDecodeAPlainSave)->Arg(10 * 1024)->Arg(1024 * 1024);

void ReadAndDecodeAnXmlSave(benchmark::State& state) {
  ReadAndDecode(state, SaveRequest(EncodedXml(static_cast<std::size_t>(state.range(0)))));
}
BENCHMARK(ReadAndDecodeAnXmlSave)->Arg(10 * 1024)->Arg(1024 * 1024);

void CopyAPlainSave(benchmark::State& state) {
  const std::string request = SaveRequest(PlainDocument(state));
  std::vector<char> copy(request.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), request.data(), request.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.size()));
}
BENCHMARK(CopyAPlainSave)->Arg(10 * 1024)->Arg(1024 * 1024);

}  // namespace
