// COVRUN's menu, result lists and stored files.
#include "covrun/menu.h"

#include "common/menu_table.h"
#include "common/modes.h"
#include "common/processor_windows.h"
#include "covrun/ensemble_dialogue.h"
#include "covrun/error_history.h"
#include "covrun/outputs.h"
#include "covrun/program.h"
#include "covrun/state.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/key_codes.h"

namespace covrun {

namespace {

// When a menu line is shown.
enum Shown : int {
  // The order must match the conditions array in DrawMenu, entry for entry: kAlways is 0 and
  // stands for its first value, true, and kEnsemble is 9 and stands for its last, MonteCarlo().
  kAlways, kResults, kCovariances, kSmoothed, kEstimate, kTruth, kEstimateFiltered, kEstimateSmoothed, kOutputs,
  kEnsemble,
};

// The window holds 11 rows: results 1-5, output 7-10 (the ensemble beside
// the error history), QUIT 11.
constexpr common::MenuLine kMenu[] = {
    {3, 1, "RESULTS", true, kResults},
    {5, 2, "X. True State (last step)", false, kTruth},
    {5, 2, "P. Predicted Covariance P- (last step)", false, kCovariances},
    {5, 3, "U. Updated Covariance P+ (last step)", false, kCovariances},
    {5, 4, "S. Smoothed Covariance Ps (first step)", false, kSmoothed},
    {5, 5, "X. State Estimate", false, kEstimate},
    {3, 7, "OUTPUT", true, kOutputs},
    {5, 8, "D. Store the True State", false, kTruth},
    {5, 8, "A. Store P-", false, kCovariances},
    {30, 8, "B. Store P+", false, kCovariances},
    {5, 9, "C. Store Ps", false, kSmoothed},
    {5, 9, "D. Store the State Estimate", false, kEstimateFiltered},
    {30, 9, "D. Store the State Estimate", false, kEstimateSmoothed},
    {5, 10, "E. Error History against the True State", false, kEstimate},
    {48, 10, "M. Monte Carlo Ensemble", false, kEnsemble},
    {3, 11, "QUIT", false, kAlways},  // a label: Q is its key
};

// The kinds of stored file header (common::BuildFileHeader): a covariance
// of n x n, a vector of n x 1.
constexpr int kSquareHeader = 11;
constexpr int kRectangleHeader = 12;

bool MonteCarlo() { return common::IsMonteCarloType(cv.mode); }
bool Smoothing() { return cv.mode == common::kCovSmooth || cv.mode == common::kMonteSmooth; }
bool Results() { return cv.completed > 0; }
bool HasCovariances() { return Results() && cv.mode != common::kRdmProcGen; }

// The smoother runs backwards, so its result is the state at the first step it reached; the other
// types show the state of their last step.
const Eigen::VectorXd& StateShown() {
  return cv.mode == common::kMonteSmooth ? cv.firstSmoothedState : cv.finalState;
}

// Used as it stands in a stored file's header; the list on the screen adds the step number through
// StateListTitle.
std::string StateTitle() {
  if (cv.mode == common::kRdmProcGen) return "True State (last step)";
  if (cv.mode == common::kMonteSmooth) return "Smoothed State Estimate (first step)";
  return "State Estimate x+ (last step)";
}

// The titles of the lists say which step they show: the last one completed,
// or the first one the smoother reached.
std::string LastStep() { return ", k = " + std::to_string(cv.completed - 1); }
std::string FirstSmoothedStep() { return ", k = " + std::to_string(cv.firstSmoothedStep); }

std::string StateListTitle() {
  if (cv.mode == common::kMonteSmooth) return "Smoothed State Estimate xs (first step smoothed)" + FirstSmoothedStep();
  return StateTitle() + LastStep();
}

void ShowList(const std::string& title, const std::vector<common::IndexedValue>& elements) {
  ShowTitledList(title, common::MatrixEntries(elements));
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

// The store dialogue, then the file written beside its target: a name that
// is one of the run's own files is refused before the overwrite question
// and asked again (as STEADYX and PHIQGEN refuse it), and a write that fails
// (a full disk, a file size limit) keeps the old file and says why; the
// menu comes back, so that the result can be stored under another name.
void Store(const std::string& prompt, const std::string& title, int kind, int rows, int cols,
           const std::vector<common::IndexedValue>& elements) {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  dos::TextFile out;
  if (!common::StoreResultDialog(prompt, out, RunFiles())) return;
  std::vector<std::string> lines{common::BuildFileHeader(kind, rows, cols, title)};
  for (const common::IndexedValue& e : elements) lines.push_back(common::ValueLine(e.value, e.i, e.j));
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  common::WriteResultFile(out, lines);
}

}  // namespace

// Takes the lower triangle row by row, which is enough for a symmetric matrix: n = 3 gives (1,1),
// (2,1), (2,2), (3,1), (3,2), (3,3), that is n(n+1)/2 = 6 elements. The indices kept are 1-based,
// while Eigen's are 0-based.
std::vector<common::IndexedValue> CovarianceElements(const Eigen::MatrixXd& P) {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= P.rows(); ++i)
    for (int j = 1; j <= i; ++j) e.push_back({P(i - 1, j - 1), i, j});
  return e;
}

// The column index is always 1, so that a vector is listed and stored as an n x 1 matrix.
std::vector<common::IndexedValue> VectorElements(const Eigen::VectorXd& x) {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= x.size(); ++i) e.push_back({x(i - 1), i, 1});
  return e;
}

void DrawMenu() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  const bool estimate = Results() && MonteCarlo();
  // Menu lines that share a place on the screen need conditions that exclude each other. At column
  // 5 of row 2, kTruth holds only for RDMPROCGEN and kCovariances never does; at column 5 of row
  // 9, kSmoothed needs a smoothing type and kEstimateFiltered a type without smoothing.
  const bool conditions[] = {true,
                             Results(),
                             HasCovariances(),
                             Results() && Smoothing(),
                             estimate,
                             Results() && cv.mode == common::kRdmProcGen,
                             estimate && !Smoothing(),
                             estimate && Smoothing(),
                             Results() || MonteCarlo(),
                             MonteCarlo()};
  common::DrawMenuTable(kMenu, conditions);
}

// Builds the lists afresh from cv on each call, with copies of the values. The keys are capitals,
// which MenuChoice relies on, and the result is empty until a step is completed.
std::vector<ResultList> ResultLists() {
  std::vector<ResultList> lists;
  if (HasCovariances()) {
    lists.push_back({'P', "Predicted Error Covariance P- (last step)" + LastStep(), CovarianceElements(cv.finalPminus)});
    lists.push_back({'U', "Updated Error Covariance P+ (last step)" + LastStep(), CovarianceElements(cv.finalPplus)});
  }
  if (Results() && Smoothing())
    lists.push_back({'S', "Smoothed Error Covariance Ps (first step smoothed)" + FirstSmoothedStep(),
                     CovarianceElements(cv.firstSmoothed)});
  if (Results() && (MonteCarlo() || cv.mode == common::kRdmProcGen))
    lists.push_back({'X', StateListTitle(), VectorElements(StateShown())});
  return lists;
}

// Each case tests its condition again, because a key arrives here whether or not DrawMenu showed
// its line.
void MenuChoice(int key) {
  const int n = cv.n;
  switch (key) {
    // The second code must be read off here, or the next turn of RunMenu would take it for a
    // letter: the DOS scan code of the Down arrow is 80, which is also 'P'.
    case con::key::kExtended: con::ReadKey(); break;  // the scan code
    case 'P': case 'p': case 'U': case 'u': case 'S': case 's': case 'X': case 'x':
      // Clearing bit 0x20 turns a small letter into its capital ('p' 0x70 becomes 'P' 0x50). A key
      // with no list in this mode, such as S without smoothing, matches nothing and is ignored.
      for (const ResultList& list : ResultLists())
        if (list.key == (key & ~0x20)) ShowList(list.title, list.elements);
      break;
    case 'A': case 'a':
      if (HasCovariances())
        Store("To store the predicted error covariance", "Predicted Error Covariance", kSquareHeader, n, n,
              CovarianceElements(cv.finalPminus));
      break;
    case 'B': case 'b':
      if (HasCovariances())
        Store("To store the updated error covariance", "Updated Error Covariance", kSquareHeader, n, n,
              CovarianceElements(cv.finalPplus));
      break;
    case 'C': case 'c':
      if (Results() && Smoothing())
        Store("To store the smoothed error covariance", "Smoothed Error Covariance", kSquareHeader, n, n,
              CovarianceElements(cv.firstSmoothed));
      break;
    // One key serves the three D lines of the menu; StateTitle and StateShown choose by mode, so
    // the header and the values agree.
    case 'D': case 'd':
      if (Results() && (MonteCarlo() || cv.mode == common::kRdmProcGen))
        Store("To store the state", StateTitle(), kRectangleHeader, n, 1, VectorElements(StateShown()));
      break;
    case 'E': case 'e':
      if (Results() && MonteCarlo()) ErrorHistoryChoice();
      break;
    // Unlike E, this needs no completed step: a Monte Carlo type can start an ensemble before it
    // has results of its own.
    case 'M': case 'm':
      if (MonteCarlo()) EnsembleChoice();
      break;
    case 'Q': case 'q': cv.quit = true; break;
    default: break;
  }
  // A choice may leave another window selected, so the menu's is selected again, except on the way
  // out.
  if (!cv.quit) common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

// The flag is cleared first so that the menu can be entered again after an earlier Q. The menu is
// redrawn before each key, since a choice may have written over it or changed which lines apply.
void RunMenu() {
  cv.quit = false;
  while (!cv.quit) {
    DrawMenu();
    MenuChoice(con::ReadKey());
  }
}

}  // namespace covrun
