// Headers for new data files: the header line of every parameter kind, with
// the sizes known and not known, and the sizes read from the run's files.
#include "frontend/new_data_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "frontend/checks.h"
#include "frontend/state.h"
#include "platform/headless.h"
#include "support/temp_dir.h"

namespace {

using frontend::NewDataFileHeader;
using frontend::RunSizes;

struct HeaderCase {
  const char* what;
  int mode;
  int slot;
  RunSizes sizes;
  const char* header;
};

// The line of each kind, written out by hand from the data-file format: the
// size the parameter needs (Φ n x n, Q n x n, H m x n, R m x m, gains n x m,
// z m x 1, x0 n x 1, P0 n x n, F n x n, G n x inputs), the entry-mode word
// where the slot carries one, the lower triangle's count for Q, R and P0.
TEST(NewDataFileHeader, EveryParameterKind) {
  const HeaderCase cases[] = {
      {"phi, n = 3", common::kCovariance, 1, {3, 2}, "[3:3] CONSTANT : \r\n"},
      {"Q, n = 3", common::kCovariance, 2, {3, 2}, "[3:3] CONSTANT : lower triangle, 6 values\r\n"},
      {"H, m = 2, n = 3", common::kCovariance, 3, {3, 2}, "[2:3] CONSTANT : \r\n"},
      {"R, m = 2", common::kCovariance, 4, {3, 2}, "[2:2] CONSTANT : lower triangle, 3 values\r\n"},
      {"P0 carries no entry mode", common::kCovSmooth, 8, {4, 1}, "[4:4] : lower triangle, 10 values\r\n"},
      {"the gains of SUBOPTIMAL", common::kSuboptimal, 5, {3, 2},
       "[3:2] F : one gain matrix per step, the last holds\r\n"},
      {"z of MONTECARLO", common::kMonteCarlo, 5, {3, 2}, "[2:1] F : one measurement vector per step\r\n"},
      {"z of MONTE_SMOOTH", common::kMonteSmooth, 5, {3, 1}, "[1:1] F : one measurement vector per step\r\n"},
      {"x0 of MONTE_SCHMIDT", common::kMonteSchmidt, 7, {3, 1}, "[3:1] : \r\n"},
      {"the bias x0 of RDMPROCGEN", common::kRdmProcGen, 7, {2, 1}, "[2:1] : \r\n"},
      {"P0 of RDMPROCGEN", common::kRdmProcGen, 8, {2, 1}, "[2:2] : lower triangle, 3 values\r\n"},
      {"STEADYSTATE's R", common::kSteadyState, 4, {1, 1}, "[1:1] CONSTANT : lower triangle, 1 values\r\n"},
      {"F of STMQCOMPUTE", common::kStmqCompute, 1, {2, 1}, "[2:2] CONSTANT : \r\n"},
      {"G of STMQCOMPUTE", common::kStmqCompute, 2, {2, 1}, "[2:1] CONSTANT : \r\n"},
      {"sizes not known", common::kCovariance, 3, {0, 0}, "[m:n] CONSTANT : \r\n"},
      {"n not known", common::kCovariance, 2, {0, 2}, "[n:n] CONSTANT : lower triangle, n(n+1)/2 values\r\n"},
      {"m not known", common::kCovariance, 4, {3, 0}, "[m:m] CONSTANT : lower triangle, m(m+1)/2 values\r\n"},
      {"an output: nothing", common::kCovariance, 7, {3, 2}, ""},
      {"RDMPROCGEN's z is an output", common::kRdmProcGen, 5, {3, 2}, ""},
      {"the state estimate output", common::kMonteCarlo, 6, {3, 2}, ""},
      {"a slot the mode does not use", common::kSteadyState, 8, {3, 2}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NewDataFileHeader(c.mode, c.slot, c.sizes), c.header);
  }
}

// Every header with its sizes filled in is read back by the checks' header
// reader as that size, with the entry mode its word gives.
TEST(NewDataFileHeader, TheChecksReadItBack) {
  for (int mode = 0; mode < common::kModeTypeCount; ++mode) {
    for (int slot = 1; slot <= common::kSlotCount; ++slot) {
      const std::string header = NewDataFileHeader(mode, slot, {3, 2});
      if (header.empty()) continue;
      SCOPED_TRACE(header);
      const frontend::DataHeader h = frontend::ParseDataHeader(slot, header.substr(0, header.size() - 2), mode);
      EXPECT_FALSE(h.improper);
      EXPECT_FALSE(h.entryModeUndefined);
      EXPECT_GE(h.rows, 2);
      EXPECT_GE(h.cols, 1);
      if (!common::HeaderWithoutEntryMode(mode).Has(slot)) {
        const bool sequence = slot == 5;
        EXPECT_EQ(h.entryMode, sequence ? common::kEntryF : common::kEntryC);
      }
    }
  }
}

void DataFile(const std::string& name, const std::string& header) {
  std::ofstream(name, std::ios::binary) << header << "\r\n 1\r\n";
}

TEST(KnownSizes, FromTheRunsFilesElseTheParameterFile) {
  testsupport::TempDir dir;
  DataFile("PHI.DAT", "[3:3] C");
  DataFile("H.DAT", "[2:3] C");
  DataFile("R.DAT", "[2:2] C");
  DataFile("BAD.DAT", "[x:3] C");
  DataFile("G.DAT", "[4:2] C");
  DataFile("K.DAT", "[5:6] F");
  struct Case {
    const char* what;
    int mode;
    std::map<int, std::string> names;
    int fileN, fileM;
    int n, m;
  };
  const Case cases[] = {
      {"phi and H", common::kCovariance, {{1, "PHI.DAT"}, {3, "H.DAT"}}, 9, 9, 3, 2},
      {"R alone gives m; n from the parameter file", common::kCovariance, {{4, "R.DAT"}}, 4, 9, 4, 2},
      {"the columns of H give n", common::kSteadyState, {{3, "H.DAT"}}, 0, 0, 3, 2},
      {"a broken header tells nothing", common::kCovariance, {{1, "BAD.DAT"}}, 0, 0, 0, 0},
      {"a missing file tells nothing", common::kCovariance, {{1, "NONE.DAT"}}, 7, 0, 7, 0},
      {"STMQCOMPUTE: G", common::kStmqCompute, {{2, "G.DAT"}}, 0, 0, 4, 2},
      {"SUBOPTIMAL: the gains", common::kSuboptimal, {{5, "K.DAT"}}, 0, 0, 5, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frontend::SlotNames names;
    for (const auto& [slot, name] : c.names) names[static_cast<size_t>(slot)] = name;
    const RunSizes s = frontend::KnownSizes(c.mode, names, c.fileN, c.fileM);
    EXPECT_EQ(s.n, c.n);
    EXPECT_EQ(s.m, c.m);
  }
}

}  // namespace
