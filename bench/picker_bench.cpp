// The file picker on a directory of 10,000 files: the first listing alone,
// and a listing followed by a walk of 1,000 rows down and back, each key
// redrawing the page (headless console, so only the picker's own work counts).
#include <benchmark/benchmark.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "common/picker.h"
#include "platform/headless.h"

namespace {

namespace hl = con::headless;
namespace key = con::key;

// A directory of 10,000 small files, made once for the whole program.
const std::string& BigDirectory() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/estimo-picker-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
      std::perror("mkdtemp");  // never fall back on a shared folder: it is removed at exit
      std::exit(1);
    }
    std::string d = tmpl;
    for (int i = 0; i < 10000; ++i) std::ofstream(d + "/F" + std::to_string(10000 + i) + ".DAT") << "x\n";
    std::atexit([] { std::filesystem::remove_all(BigDirectory()); });
    return d;
  }();
  return dir;
}

std::string DosMask() {
  std::string out = "C:";
  for (char c : BigDirectory()) out += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out + "\\*.*";
}

common::PickerRecord Record() {
  common::PickerRecord rec;
  rec.mask = DosMask();
  rec.left = 1, rec.top = 22, rec.right = 80, rec.bottom = 25;
  return rec;
}

hl::Script Walk(int rows) {
  hl::Script s;
  for (int i = 0; i < rows; ++i) s = s + hl::Ext(key::kDown);
  for (int i = 0; i < rows; ++i) s = s + hl::Ext(key::kUp);
  return s;
}

void BM_PickerListing(benchmark::State& state) {
  BigDirectory();
  for (auto _ : state) {
    hl::Start(hl::Keys({key::kEscape}));
    common::PickerRecord rec = Record();
    common::PickFile(rec);
    benchmark::DoNotOptimize(rec.chosen);
  }
}
BENCHMARK(BM_PickerListing)->Unit(benchmark::kMillisecond);

void BM_PickerWalk(benchmark::State& state) {
  BigDirectory();
  const hl::Script keys = Walk(1000) + hl::Keys({key::kEscape});
  for (auto _ : state) {
    hl::Start(keys);
    common::PickerRecord rec = Record();
    common::PickFile(rec);
    benchmark::DoNotOptimize(rec.chosen);
  }
  state.counters["keys"] = 2000;
}
BENCHMARK(BM_PickerWalk)->Unit(benchmark::kMillisecond);

}  // namespace
