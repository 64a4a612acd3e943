// The mode table that ESTIMO and COVRUN share, and everything that hangs off it: the ten
// mode types (names, padded names, functions-menu keys, parameters-menu titles
// and their columns, parameter counts, prefix limits, processors), the 18
// parameter labels and the label of each (mode, menu position), the map
// between menu positions and slots, and the per-mode slot sets that drive the
// data checks. Everything here is a constant table or a pure lookup.
//
// Slots and positions are 1-based (1..8), as the parameter file and the
// dimension table count them. A mode outside 0..9 (the analysis utility 10,
// or kNoMode) has no parameters, no name and empty slot sets.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace common {

// Mode types; 10 is the analysis utility (front end only), kNoMode stands for
// "no mode type selected yet".
enum ModeType : int {
  kNoMode = -1,
  kCovariance = 0,
  kSuboptimal = 1,
  kCovSmooth = 2,
  kCovSchmidt = 3,
  kMonteCarlo = 4,
  kRdmProcGen = 5,
  kMonteSmooth = 6,
  kMonteSchmidt = 7,
  kSteadyState = 8,
  kStmqCompute = 9,
  kAnalysisUtility = 10,
};
constexpr int kModeTypeCount = 10;
constexpr int kSlotCount = 8;       // slots and menu positions are 1..8
constexpr int kEntryModeCells = 5;  // entry modes are kept per slot mod 5

// Entry modes and the prefixes written for them in the parameter file.
enum EntryMode : int { kEntryF = 0, kEntryE = 1, kEntryC = 2 };
constexpr std::array<std::string_view, 3> kEntryPrefix{"F ", "E ", "C "};

// One row of the mode table.
struct ModeInfo {
  std::string_view name;         // "COVARIANCE"
  std::string_view paddedName;   // 13 characters, "COVARIANCE   "
  std::string_view menuKey;      // functions-menu key: "1".."8", "F1", "F2"
  std::string_view title;        // parameters-menu title, row 1
  int titleColumn;               // where the title starts in row 1
  int parameterCount;            // menu positions = parameter lines in the file
  int prefixLimit;               // highest slot that carries an entry mode
  std::string_view processor;    // "COVRUN", "STEADYX", "PHIQGEN"
};

constexpr std::array<ModeInfo, kModeTypeCount> kModeTable{{
    {"COVARIANCE", "COVARIANCE   ", "1", " COVARIANCE ANALYSIS (FILTERING) ", 23, 6, 4, "COVRUN"},
    {"SUBOPTIMAL", "SUBOPTIMAL   ", "3", " SUBOPTIMAL ANALYSIS ", 29, 7, 5, "COVRUN"},
    {"COV_SMOOTH", "COV_SMOOTH   ", "2", " COVARIANCE ANALYSIS (SMOOTHING) ", 23, 6, 4, "COVRUN"},
    {"COV_SCHMIDT", "COV_SCHMIDT  ", "4", " COVARIANCE ANALYSIS (SCHMIDT FILTERING) ", 19, 6, 4, "COVRUN"},
    {"MONTECARLO", "MONTECARLO   ", "5", " MONTE CARLO PROCESSING (FILTERING) ", 22, 8, 5, "COVRUN"},
    {"RDMPROCGEN", "RDMPROCGEN   ", "7", " RANDOM PROCESS GENERATION ", 26, 8, 5, "COVRUN"},
    {"MONTE_SMOOTH", "MONTE_SMOOTH ", "6", " MONTE CARLO PROCESSING (SMOOTHING) ", 22, 8, 5, "COVRUN"},
    {"MONTE_SCHMIDT", "MONTE_SCHMIDT", "8", " MONTE CARLO (SCHMIDT FILTERING) ", 23, 8, 5, "COVRUN"},
    {"STEADYSTATE", "STEADYSTATE  ", "F2", " STEADY-STATE COMPUTATIONS ", 26, 4, 4, "STEADYX"},
    {"STMQCOMPUTE", "STMQCOMPUTE  ", "F1", " STM/Q COMPUTATIONS ", 30, 2, 4, "PHIQGEN"},
}};

// True for 0..9.
constexpr bool IsModeType(int mode) { return mode >= 0 && mode < kModeTypeCount; }
// The mode types that filter measurements read from a z file (and so have
// an error history and an ensemble): MONTECARLO, MONTE_SMOOTH, MONTE_SCHMIDT.
constexpr bool IsMonteCarloType(int mode) {
  return mode == kMonteCarlo || mode == kMonteSmooth || mode == kMonteSchmidt;
}

// The 13-character padded name; empty for 10 and anything outside 0..9.
std::string_view ModeTypeName(int mode);
// Parameters of the mode (0 for 10 and anything outside 0..9).
int ParameterCount(int mode);
// Highest slot that carries an entry-mode prefix (0 outside 0..9).
int PrefixLimit(int mode);
// Parameters-menu title and its column in row 1 (empty / 0 outside 0..9).
std::string_view ParametersTitle(int mode);
int TitleColumn(int mode);
// Processor program name without extension: "COVRUN", "STEADYX", "PHIQGEN";
// "ANALYX" for 10; empty otherwise.
std::string_view ProcessorName(int mode);

// Looks for the ten names, in table order, as case-sensitive substrings of
// the text; the first name of that order that occurs gives the result (no
// name of the table is part of another, so COV_SMOOTH is never taken for
// COVARIANCE). Lower case is not recognised. kNoMode when none occurs.
int FindModeType(std::string_view text);

// Menu position -> slot, and slot -> position (the map is its own inverse):
// p for p < 5, else ((p - 3) mod 4) + 5. Values outside 1..8 are returned
// unchanged.
constexpr int PositionSlot(int p) { return (p >= 5 && p <= 8) ? ((p - 3) % 4) + 5 : p; }

// The entry-mode cell of a slot (slot 5 shares cell 0 with nothing else).
constexpr int EntryModeCell(int slot) { return slot % kEntryModeCells; }

// The 18 parameter labels (code page 437: the first holds code 232, Φ).
constexpr int kLabelCount = 18;
extern const std::array<std::string_view, kLabelCount> kLabels;
// The label of a menu position (1..ParameterCount) of a mode; empty otherwise.
std::string_view ParameterLabel(int mode, int position);

// A set of slots 1..8 (bit s stands for slot s).
struct SlotSet {
  uint16_t bits = 0;
  constexpr bool Has(int slot) const {
    return slot >= 1 && slot <= kSlotCount && ((bits >> slot) & 1U) != 0;
  }
  constexpr bool Empty() const { return bits == 0; }
};

// The slot sets of a mode; every slot the mode uses is in exactly one of the
// first four. Empty sets outside 0..9.
SlotSet RequiredInputs(int mode);
SlotSet OptionalInputs(int mode);
SlotSet RequiredOutputs(int mode);
SlotSet OptionalOutputs(int mode);
// The inputs of a mode, required or optional: the files it reads.
SlotSet Inputs(int mode);
// Every slot the mode uses: the union of the four sets above.
SlotSet UsedSlots(int mode);
// Slots whose data-file header carries no entry-mode letter.
SlotSet HeaderWithoutEntryMode(int mode);
// Slots whose header may give a single size (a vector): {5, 7}.
SlotSet VectorSlots();

}  // namespace common
