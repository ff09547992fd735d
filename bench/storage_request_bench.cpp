// What the storage service's event loop spends on one save before it reaches the group
// commit: reading the request as it arrives and decoding its form, for saves of 10 KB and
// 1 MB (plain, and the game's own save document form-encoded by the game's own client),
// beside a plain copy of the same bytes (the least any server does with them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/LargePlot.hpp"
#include "engine/platform/HttpClient.hpp"
#include "server/FormDecoder.hpp"
#include "server/RequestParser.hpp"

namespace {

// The game's own save of a plot of at least `size` bytes.
std::string GameSave(std::size_t size) {
  for (int objects = 8;; objects += std::max<int>(2, objects / 8)) {
    bench::LargePlot plot(objects);
    std::string text = plot.save->BuildDocument();
    if (text.size() >= size) return text;
  }
}

std::string PlainDocument(const benchmark::State& state) {
  return std::string(static_cast<std::size_t>(state.range(0)), 'x');
}

// The request the game's client posts; a plain document is sent as it is.
std::string SaveRequest(const std::string& document, bool encode) {
  const std::string token(43, 't');
  const std::string body =
      encode
          ? engine::HttpClient::EncodeForm({{"token", token}, {"key", "Data"}, {"data", document}})
          : "token=" + token + "&key=Data&data=" + document;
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
  ReadAndDecode(state, SaveRequest(PlainDocument(state), false));
}
BENCHMARK(ReadAndDecodeAPlainSave)->Arg(10 * 1024)->Arg(1024 * 1024);

void ReadAndDecodeTheGamesSave(benchmark::State& state) {
  ReadAndDecode(state, SaveRequest(GameSave(static_cast<std::size_t>(state.range(0))), true));
}
BENCHMARK(ReadAndDecodeTheGamesSave)->Arg(10 * 1024)->Arg(1024 * 1024);

void CopyAPlainSave(benchmark::State& state) {
  const std::string request = SaveRequest(PlainDocument(state), false);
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
