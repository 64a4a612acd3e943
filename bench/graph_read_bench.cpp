// Reading the files of the graphing function: four files of 100,000 data
// lines each (the most a file gives when all lines are read), three columns
// per line, read into their series by ReadGraphFile. Three forms of file:
// short numbers ("12 0.5 -3.25"), ANALYX's 17-column table form, and the
// processors' 28-column file form of 18 significant digits. The files are written once into a temporary folder, which is
// removed at the end.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphing/graph_file.h"
#include "graphing/state.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"

namespace {

using graphing::graph;
constexpr int kLines = graphing::kMaxDataLines;
constexpr int kColumns = 3;
enum Form : int { kShort = 0, kTable = 1, kFileForm = 2 };
constexpr const char* kFormNames[] = {"short numbers", "17-column table numbers", "28-column file numbers"};

struct Files {
  std::string folder;
  Files() {
    char tmpl[] = "/tmp/estimo-graphread-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) folder = tmpl;
  }
  ~Files() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  // Writes the four files of one form once; gives the folder's name for them.
  std::string Path(int form, int p) const {
    return folder + "/form" + std::to_string(form) + "-" + std::to_string(p) + ".dat";
  }
  void Write(int form) const {
    for (int p = 1; p <= graphing::kMaxGraphFiles; ++p) {
      std::ofstream out(Path(form, p), std::ios::binary);
      out << "TIME  VALUE  ERROR\r\n";
      for (int i = 0; i < kLines; ++i) {
        const double v[kColumns] = {0.01 * i, std::sin(0.001 * p * i), 0.25 * (i % 17) - 2.0};
        for (int c = 0; c < kColumns; ++c) {
          out << (c ? " " : "");
          if (form == kTable) out << num::ScientificOfWidth(v[c], 17);
          else if (form == kFileForm) out << num::FileNumber(v[c]);
          else out << v[c];
        }
        out << "\r\n";
      }
    }
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_ReadFourGraphFiles(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  Files& files = TheFiles();
  if (files.folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  if (!std::filesystem::exists(files.Path(form, 1))) files.Write(form);
  graph.setup = graphing::GraphSetup{};
  for (int p = 1; p <= graphing::kMaxGraphFiles; ++p) {
    graphing::GraphFile& f = graph.setup.files[p];
    f.fileName = files.Path(form, p);
    f.fullPath = dos::FullPath(f.fileName);
    f.isOpen = true;
    f.columnCount = kColumns;
    f.skipLines = 1;
    f.linesToRead = -1;
  }
  graph.setup.openFiles = graphing::kMaxGraphFiles;
  for (auto _ : state) {
    for (int p = 1; p <= graphing::kMaxGraphFiles; ++p) graphing::ReadGraphFile(p);
    benchmark::DoNotOptimize(graph.setup.files[4].series[kColumns].data());
  }
  for (int p = 1; p <= graphing::kMaxGraphFiles; ++p)
    if (graph.setup.files[p].lineCount != kLines) state.SkipWithError("a file was not read whole");
  std::uintmax_t bytes = 0;
  for (int p = 1; p <= graphing::kMaxGraphFiles; ++p) bytes += std::filesystem::file_size(files.Path(form, p));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetLabel(kFormNames[form]);
  graphing::ReleaseSeries(graph.setup);
}
BENCHMARK(BM_ReadFourGraphFiles)->Arg(kShort)->Arg(kTable)->Arg(kFileForm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
