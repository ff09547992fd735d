// Writes a saved game of the size asked for, in the game's own format, to a file or straight
// into a data folder whose game then starts with it:
//   make_save --objects 10000 [--items N] [--tasks N] --out save.xml
//   make_save --objects 10000 --data-dir /tmp/big-farm && farm --data-dir /tmp/big-farm
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "bench/SaveMaker.hpp"
#include "engine/time/SystemClock.hpp"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make_save [--objects N] [--items N] [--tasks N] (--out FILE | --data-dir "
               "DIR)\n");
  return 2;
}

bool ReadCount(const char* text, int& out) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != std::strlen(text) || value < 0) return false;
    out = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::FarmContents contents;
  std::string out;
  std::string data_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--objects" && ReadCount(value, contents.objects)) continue;
    if (arg == "--items" && ReadCount(value, contents.items)) continue;
    if (arg == "--tasks" && ReadCount(value, contents.tasks)) continue;
    if (arg == "--out") {
      out = value;
      continue;
    }
    if (arg == "--data-dir") {
      data_dir = value;
      continue;
    }
    return Usage();
  }
  if (out.empty() == data_dir.empty()) return Usage();
  try {
    const std::string document = bench::MakeSave(contents, engine::SystemClock().Now());
    if (!out.empty()) {
      std::ofstream file(out, std::ios::binary);
      file << document;
      if (!file.flush()) throw std::runtime_error("cannot write " + out);
    } else {
      bench::StoreSave(data_dir, document);
    }
    std::printf("%zu bytes\n", document.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_save: %s\n", e.what());
    return 1;
  }
  return 0;
}
