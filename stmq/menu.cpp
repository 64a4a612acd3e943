#include "stmq/menu.h"

#include <cmath>
#include <string_view>

#include "common/menu_table.h"
#include "common/procinput.h"
#include "common/results.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "stmq/process_noise.h"
#include "stmq/state.h"
#include "stmq/transition.h"
#include "stmq/warning.h"

namespace stmq {

namespace {

constexpr int kPageSize = 8;
constexpr int kEndRow = 10;

// When a menu line is shown: the index into the conditions of DrawMenu.
enum Shown : int { kAlways, kAnySaved, kPhiSaved, kQSaved };

constexpr common::MenuLine kMenu[] = {
    {3, 1, "COMPUTE", true, kAlways},
    {5, 2, "State Transition Matrix", false, kAlways},
    {5, 3, "Process Noise Covariance", false, kAlways},
    {3, 5, "SAVE", true, kAnySaved},
    {5, 6, "A. State Transition Matrix", false, kPhiSaved},
    {5, 7, "B. Process Noise Covariance Matrix", false, kQSaved},
    {3, 9, "QUIT", false, kAlways},  // a label: Q is its key
};


// The title of a result screen over the frame: at column 6, row 4 of the
// framed window, in yellow; the text colour is then light grey and the work
// window current.
void WriteResultTitle(std::string_view title, bool lineEnd) {
  common::SelectWindow(kWindows, kTitleWindow);
  con::GotoXY(6, 4);
  con::TextColor(common::kYellow);
  con::Write(title);
  if (lineEnd) con::WriteLn();
  con::TextColor(common::kLightGrey);
  common::SelectWindow(kWindows, kWorkWindow);
}

void EraseResultTitle(int length) {
  common::SelectWindow(kWindows, kTitleWindow);
  con::GotoXY(6, 4);
  con::WriteLn(std::string(static_cast<size_t>(length), ' '));
  common::SelectWindow(kWindows, kWorkWindow);
}

// A result beyond the range of a double: said in the work window; the key
// that ends the wait is read, both codes of an extended key.
void ReportNotFinite() {
  con::ClrScr();
  ShowWarning("Result overflows: not a finite number");
  if (con::ReadKey() == con::key::kExtended) con::ReadKey();
  con::ClrScr();
}

bool LowerTriangleFinite(const Matrix& m, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j)
      if (!std::isfinite(m.a[i][j])) return false;
  return true;
}

}  // namespace

std::vector<common::IndexedValue> TransitionElements() {
  std::vector<common::IndexedValue> elements;
  for (int i = 1; i <= pq.n; ++i)
    for (int j = 1; j <= pq.n; ++j) elements.push_back({pq.phi.a[i][j], i, j});
  return elements;
}

std::vector<common::IndexedValue> NoiseElements() {
  std::vector<common::IndexedValue> elements;
  for (int i = 1; i <= pq.n; ++i)
    for (int j = 1; j <= i; ++j) elements.push_back({pq.q.a[i][j], i, j});
  return elements;
}

std::string TransitionFileHeader() { return common::BuildFileHeader(11, pq.n, pq.n, "State Transition Matrix"); }

std::string NoiseFileHeader() {
  return common::BuildFileHeader(11, pq.n, pq.n, "Process Noise Covariance Matrix");
}

bool NoiseFinite() { return LowerTriangleFinite(pq.q, pq.n); }

std::vector<std::string> TransitionEntries() { return common::MatrixEntries(TransitionElements()); }

std::vector<std::string> NoiseEntries() { return common::MatrixEntries(NoiseElements()); }

void DrawMenu() {
  con::ClrScr();
  const bool conditions[] = {true, pq.stmShown || pq.qShown, pq.stmShown, pq.qShown};
  common::DrawMenuTable(kMenu, conditions);
}

void ShowTransitionMatrix() {
  con::ClrScr();
  WriteResultTitle(kPhiTitle, false);
  const SeriesOutcome out = ComputeTransitionMatrix(pq.n, pq.dt, pq.F, pq.phi);
  pq.phiFinite = out.finite;
  pq.phiComputed = true;
  con::ClrScr();
  if (out.finite) {
    common::ShowResultList(TransitionEntries(), kPageSize, kEndRow);
    pq.stmShown = true;
  } else {
    ReportNotFinite();
  }
  EraseResultTitle(23);
}

void ShowProcessNoise() {
  con::ClrScr();
  WriteResultTitle(kQTitle, true);
  const NoiseOutcome out = ComputeProcessNoise(pq.n, pq.r, pq.dt, pq.F, pq.G, pq.q);
  pq.qFinite = out.end != NoiseEnd::kNotFinite && LowerTriangleFinite(pq.q, pq.n);
  pq.qComputed = true;
  if (pq.qFinite) {
    common::ShowResultList(NoiseEntries(), kPageSize, kEndRow);
    pq.qShown = true;
  } else {
    ReportNotFinite();
  }
  EraseResultTitle(29);
}

namespace {

// A save asked for before its result was listed, or after the last
// computation of it was not finite, would write the header line alone over
// the name given, an old file of that name included: it says why, asks no
// name and writes nothing. True when the result is there to save.
bool ResultToSave(bool shown, bool computed, bool finite, const char* result, char key) {
  if (shown && finite) return true;
  const std::string why = computed && !finite
                              ? std::string("The last ") + result + " was not a finite number"
                              : std::string("The ") + result + " is not computed yet (" + key + " computes and lists it)";
  common::ShowMessageAndWait(why + ": nothing is saved.");
  return false;
}

}  // namespace

// A saved file holds the last listed result.
void SaveTransitionMatrix() {
  if (ResultToSave(pq.stmShown, pq.phiComputed, pq.phiFinite, "State Transition Matrix", 'S'))
    common::StoreMatrixResult("To save State Transition Matrix", TransitionFileHeader(), TransitionElements(),
                              common::RunFiles(pq.run));
  common::SelectWindow(kWindows, kWorkWindow);
}

void SaveProcessNoise() {
  if (ResultToSave(pq.qShown, pq.qComputed, pq.qFinite, "Process Noise Covariance", 'P'))
    common::StoreMatrixResult("To save Process Noise Covariance Matrix", NoiseFileHeader(), NoiseElements(),
                              common::RunFiles(pq.run));
  common::SelectWindow(kWindows, kWorkWindow);
}

void RunMenu() {
  pq.stmShown = false;
  pq.qShown = false;
  while (!pq.quit) {
    DrawMenu();
    switch (con::ReadKey()) {
      case 'S': case 's': ShowTransitionMatrix(); break;
      case 'P': case 'p': ShowProcessNoise(); break;
      case 'A': case 'a': SaveTransitionMatrix(); break;
      case 'B': case 'b': SaveProcessNoise(); break;
      case 'Q': case 'q': pq.quit = true; break;
      case con::key::kExtended:
        // An extended key: its scan code is no choice (Down arrow is 80, "P").
        DrawMenu();
        con::ReadKey();
        break;
      default: break;
    }
  }
}

}  // namespace stmq
