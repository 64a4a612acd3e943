// COVRUN's menu, result lists and stored files.
#include "covrun/menu.h"

#include "common/menu_table.h"
#include "common/processor_windows.h"
#include "covrun/state.h"
#include "common/modes.h"
#include "platform/console.h"
#include "platform/key_codes.h"

namespace covrun {

namespace {

// When a menu line is shown.
enum Shown : int {
  kAlways, kResults, kCovariances, kSmoothed, kEstimate, kTruth, kEstimateFiltered, kEstimateSmoothed,
};

// The window holds 11 rows: results 1-5, output 7-10, QUIT 11.
constexpr common::MenuLine kMenu[] = {
    {3, 1, "RESULTS", true, kResults},
    {5, 2, "X. True State (last step)", false, kTruth},
    {5, 2, "P. Predicted Covariance P- (last step)", false, kCovariances},
    {5, 3, "U. Updated Covariance P+ (last step)", false, kCovariances},
    {5, 4, "S. Smoothed Covariance Ps (first step)", false, kSmoothed},
    {5, 5, "X. State Estimate", false, kEstimate},
    {3, 7, "OUTPUT", true, kResults},
    {5, 8, "D. Store the True State", false, kTruth},
    {5, 8, "A. Store P-", false, kCovariances},
    {30, 8, "B. Store P+", false, kCovariances},
    {5, 9, "C. Store Ps", false, kSmoothed},
    {5, 9, "D. Store the State Estimate", false, kEstimateFiltered},
    {30, 9, "D. Store the State Estimate", false, kEstimateSmoothed},
    {3, 11, "QUIT", false, kAlways},  // a label: Q is its key
};


bool MonteCarlo() {
  return cv.mode == common::kMonteCarlo || cv.mode == common::kMonteSmooth ||
         cv.mode == common::kMonteSchmidt;
}
bool Smoothing() { return cv.mode == common::kCovSmooth || cv.mode == common::kMonteSmooth; }
bool Results() { return cv.completed > 0; }
bool HasCovariances() { return Results() && cv.mode != common::kRdmProcGen; }

const Eigen::VectorXd& StateShown() {
  return cv.mode == common::kMonteSmooth ? cv.firstSmoothedState : cv.finalState;
}

std::string StateTitle() {
  if (cv.mode == common::kRdmProcGen) return "True State (last step)";
  if (cv.mode == common::kMonteSmooth) return "Smoothed State Estimate (first step)";
  return "State Estimate x+ (last step)";
}

void ShowList(const std::string& title, const std::vector<common::IndexedValue>& elements) {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::TextColor(common::kYellow);
  con::GotoXY(6, 5);
  con::Write(title);
  common::SelectWindow(common::kProcessorWindows, common::kProcessorList);
  con::TextColor(common::kLightGrey);
  con::ClrScr();
  common::ShowResultList(common::MatrixEntries(elements), common::kProcessorListPageSize, common::kProcessorListEndRow);
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::GotoXY(6, 5);
  con::Write(std::string(title.size(), ' '));
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

void Store(const std::string& prompt, const std::string& title, int kind, int rows, int cols,
           const std::vector<common::IndexedValue>& elements) {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  common::StoreMatrixResult(prompt, common::BuildFileHeader(kind, rows, cols, title), elements);
}

}  // namespace

std::vector<common::IndexedValue> CovarianceElements(const Eigen::MatrixXd& P) {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= P.rows(); ++i)
    for (int j = 1; j <= i; ++j) e.push_back({P(i - 1, j - 1), i, j});
  return e;
}

std::vector<common::IndexedValue> VectorElements(const Eigen::VectorXd& x) {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= x.size(); ++i) e.push_back({x(i - 1), i, 1});
  return e;
}

void DrawMenu() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  const bool estimate = Results() && MonteCarlo();
  const bool conditions[] = {true,
                             Results(),
                             HasCovariances(),
                             Results() && Smoothing(),
                             estimate,
                             Results() && cv.mode == common::kRdmProcGen,
                             estimate && !Smoothing(),
                             estimate && Smoothing()};
  common::DrawMenuTable(kMenu, conditions);
}

void MenuChoice(int key) {
  const int n = cv.n;
  switch (key) {
    case con::key::kExtended: con::ReadKey(); break;  // the scan code
    case 'P': case 'p':
      if (HasCovariances()) ShowList("Predicted Error Covariance P- (last step)", CovarianceElements(cv.finalPminus));
      break;
    case 'U': case 'u':
      if (HasCovariances()) ShowList("Updated Error Covariance P+ (last step)", CovarianceElements(cv.finalPplus));
      break;
    case 'S': case 's':
      if (Results() && Smoothing()) ShowList("Smoothed Error Covariance Ps (first step)", CovarianceElements(cv.firstSmoothed));
      break;
    case 'X': case 'x':
      if (Results() && (MonteCarlo() || cv.mode == common::kRdmProcGen)) ShowList(StateTitle(), VectorElements(StateShown()));
      break;
    case 'A': case 'a':
      if (HasCovariances())
        Store("To store the predicted error covariance", "Predicted Error Covariance", 11, n, n,
              CovarianceElements(cv.finalPminus));
      break;
    case 'B': case 'b':
      if (HasCovariances())
        Store("To store the updated error covariance", "Updated Error Covariance", 11, n, n,
              CovarianceElements(cv.finalPplus));
      break;
    case 'C': case 'c':
      if (Results() && Smoothing())
        Store("To store the smoothed error covariance", "Smoothed Error Covariance", 11, n, n,
              CovarianceElements(cv.firstSmoothed));
      break;
    case 'D': case 'd':
      if (Results() && (MonteCarlo() || cv.mode == common::kRdmProcGen))
        Store("To store the state", StateTitle(), 12, n, 1, VectorElements(StateShown()));
      break;
    case 'Q': case 'q': cv.quit = true; break;
    default: break;
  }
  if (!cv.quit) common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

void RunMenu() {
  cv.quit = false;
  while (!cv.quit) {
    DrawMenu();
    MenuChoice(con::ReadKey());
  }
}

}  // namespace covrun
