// ANALYX's program-wide record: the functions menu's input file and flags, the
// program directory, the two picker records, the output file of the running
// function, the data reader's answers and sample arrays X and Y, and the
// results of the transforms and of the autocorrelation. One instance
// (analysis::ax) lives for the whole run; every routine of the program reads
// and writes it directly. Also the program's window table and sample limits.
//
// Samples and results are held as 6-byte reals (num::Real48); arithmetic on
// them runs in long double (80-bit extended).
#pragma once

#include <array>
#include <string>

#include "common/picker.h"
#include "common/screen.h"
#include "platform/dosfs.h"
#include "platform/real48.h"

namespace analysis {

// The sample arrays hold indices 0-1024; at most 1024 samples are read and
// analysed.
constexpr int kSampleCapacity = 1025;
constexpr int kMaxSamples = 1024;

using Samples = std::array<num::Real48, kSampleCapacity>;

// Main window table: 0 whole screen, 1 lower panel (result choices, prompts
// under the file sample), 2 upper panel (file sample, result summary).
enum MainWindow : int { kWholeScreen = 0, kLowerPanel = 1, kUpperPanel = 2 };
constexpr std::array<common::WindowRect, 3> kMainWindows{{
    {1, 1, 80, 25},
    {1, 18, 80, 23},
    {1, 1, 80, 15},
}};

// The functions of the menu, as the chosen function holds them.
enum Function : int {
  kFourier = 0,
  kInverseFourier = 1,
  kAutocorrelation = 2,
  kGraphing = 3,
  kEditData = 4,
  kExtraction = 5,
};

struct Analyx {
  // Functions menu (entry and menu).
  std::string inputFileName;     // the data file every function reads
  bool inputUsable = false;      // it opened at the last file test
  bool quit = false;             // Escape in the functions menu
  int chosenFunction = kFourier;
  std::string programDirectory;  // full path form, no final backslash
  common::PickerRecord inputPicker;
  common::PickerRecord graphPicker;
  std::string outputName;        // result file of the running function; empty: none
  dos::TextFile output;          // that file while it is written (output_file.h)
  bool outputOpen = false;       // output is being written
  bool outputExisted = false;    // a file of that name was there before
  int outputErrno = 0;           // the host's error of its first failed write

  // Data reader.
  bool squareRoot = false;  // in: offer the question; out: the user chose it
  int jumpLines = 0;
  int headerLines = 0;
  int skipLines = 0;
  long linesToRead = -1;    // -1: all
  int columns = 0;
  int firstColumn = 1;
  int secondColumn = 0;
  bool autoTimeMark = true;
  int n = 0;                // samples read, possibly lowered by the user
  Samples x{};
  Samples y{};

  // Transform result.
  int k = 0;                // output points
  num::Real48 peak;         // largest magnitude (times 1.05 after the table)
  Samples magnitude{};
  Samples fRe{};            // F, indices 0 to K
  Samples fIm{};

  // Autocorrelation.
  double dt = 0.0;          // nominal time increment; 0 with the auto time mark
  int lags = 0;             // L: lags 0 to L
  double scale = 0.0;       // m: the sample of largest magnitude
  Samples z{};              // the rebuilt series, scaled, gaps marked
  int count = 0;            // entries of Z the sums use
  double meanSquare = 0.0;  // R(0)
  bool abort = false;

  // The batch form (analyx --batch): the messages the screens would show
  // are kept here, the last one, for standard error; nothing pauses.
  bool batch = false;
  std::string told;
};

// The one instance (defined in state.cpp).
extern Analyx ax;

// Puts the record back to its start values (names empty, flags false, any
// output file closed, both picker records filled), so that a test can run the
// program more than once.
void ResetAnalyx();

}  // namespace analysis
