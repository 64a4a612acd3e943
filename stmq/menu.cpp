#include "stmq/menu.h"

#include <cmath>
#include <string_view>

#include "common/results.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"
#include "stmq/process_noise.h"
#include "stmq/state.h"
#include "stmq/transition.h"
#include "stmq/warning.h"

namespace stmq {

namespace {

constexpr int kPageSize = 8;
constexpr int kEndRow = 10;

enum class Shown { kAlways, kAnySaved, kPhiSaved, kQSaved };

struct MenuLine {
  int column, row;
  std::string_view text;
  bool heading;  // heading in yellow, otherwise a label with its key letter in light green
  Shown shown;
};

constexpr MenuLine kMenu[] = {
    {3, 1, "COMPUTE", true, Shown::kAlways},
    {5, 2, "State Transition Matrix", false, Shown::kAlways},
    {5, 3, "Process Noise Covariance", false, Shown::kAlways},
    {3, 5, "SAVE", true, Shown::kAnySaved},
    {5, 6, "A. State Transition Matrix", false, Shown::kPhiSaved},
    {5, 7, "B. Process Noise Covariance Matrix", false, Shown::kQSaved},
    {3, 9, "QUIT", false, Shown::kAlways},
};

constexpr std::string_view kPhiTitle = "State Transition Matrix";
constexpr std::string_view kQTitle = "Process Noise Covariance";

bool IsShown(Shown shown) {
  const PhiqgenState& s = Phiqgen();
  switch (shown) {
    case Shown::kAlways: return true;
    case Shown::kAnySaved: return s.stmShown || s.qShown;
    case Shown::kPhiSaved: return s.stmShown;
    case Shown::kQSaved: return s.qShown;
  }
  return false;
}

std::string EntryLine(int i, int j, double value) {
  return "[" + num::IntText(i, 2) + ":" + num::IntText(j, 2) + "]" + num::Fixed(value, 20, 6);
}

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
  if (con::ReadKey() == 0) con::ReadKey();
  con::ClrScr();
}

bool LowerTriangleFinite(const Matrix& m, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j)
      if (!std::isfinite(m.a[i][j])) return false;
  return true;
}

}  // namespace

std::vector<std::string> TransitionEntries() {
  const PhiqgenState& s = Phiqgen();
  std::vector<std::string> entries;
  for (int i = 1; i <= s.n; ++i)
    for (int j = 1; j <= s.n; ++j) entries.push_back(EntryLine(i, j, s.phi.a[i][j]));
  return entries;
}

std::vector<std::string> NoiseEntries() {
  const PhiqgenState& s = Phiqgen();
  std::vector<std::string> entries;
  for (int i = 1; i <= s.n; ++i)
    for (int j = 1; j <= i; ++j) entries.push_back(EntryLine(i, j, s.q.a[i][j]));
  return entries;
}

void DrawMenu() {
  con::ClrScr();
  for (const MenuLine& line : kMenu) {
    if (!IsShown(line.shown)) continue;
    con::GotoXY(line.column, line.row);
    if (line.heading) {
      con::TextColor(common::kYellow);
      con::Write(line.text);
    } else {
      common::WriteHotLabel(line.text, common::kLightGreen, common::kLightGrey);
    }
  }
  con::TextColor(common::kLightGrey);
}

void ShowTransitionMatrix() {
  PhiqgenState& s = Phiqgen();
  con::ClrScr();
  WriteResultTitle(kPhiTitle, false);
  const SeriesOutcome out = ComputeTransitionMatrix(s.n, s.dt, s.F, s.phi);
  s.phiFinite = out.finite;
  con::ClrScr();
  if (out.finite) {
    common::ShowResultList(TransitionEntries(), kPageSize, kEndRow);
    s.stmShown = true;
  } else {
    ReportNotFinite();
  }
  EraseResultTitle(23);
}

void ShowProcessNoise() {
  PhiqgenState& s = Phiqgen();
  con::ClrScr();
  WriteResultTitle(kQTitle, true);
  const NoiseOutcome out = ComputeProcessNoise(s.n, s.r, s.dt, s.F, s.G, s.q);
  s.qFinite = out.end != NoiseEnd::kNotFinite && LowerTriangleFinite(s.q, s.n);
  if (s.qFinite) {
    common::ShowResultList(NoiseEntries(), kPageSize, kEndRow);
    s.qShown = true;
  } else {
    ReportNotFinite();
  }
  EraseResultTitle(29);
}

void SaveTransitionMatrix() {
  const PhiqgenState& s = Phiqgen();
  dos::TextFile out;
  if (common::StoreResultDialog("To save State Transition Matrix", out)) {
    common::WriteOutputLine(out, common::BuildFileHeader(11, s.n, s.n, "State Transition Matrix"));
    if (s.stmShown && s.phiFinite) {
      for (int i = 1; i <= s.n; ++i)
        for (int j = 1; j <= s.n; ++j) common::WriteOutputLine(out, common::ValueLine(s.phi.a[i][j], i, j));
    }
    dos::Close(out);
  }
  common::SelectWindow(kWindows, kWorkWindow);
}

void SaveProcessNoise() {
  const PhiqgenState& s = Phiqgen();
  dos::TextFile out;
  if (common::StoreResultDialog("To save Process Noise Covariance Matrix", out)) {
    common::WriteOutputLine(
        out, common::BuildFileHeader(11, s.n, s.n, "Process Noise Covariance Matrix"));
    if (s.qShown && s.qFinite) {
      for (int i = 1; i <= s.n; ++i)
        for (int j = 1; j <= i; ++j) common::WriteOutputLine(out, common::ValueLine(s.q.a[i][j], i, j));
    }
    dos::Close(out);
  }
  common::SelectWindow(kWindows, kWorkWindow);
}

void RunMenu() {
  PhiqgenState& s = Phiqgen();
  s.stmShown = false;
  s.qShown = false;
  while (!s.quit) {
    DrawMenu();
    switch (con::ReadKey()) {
      case 'S': case 's': ShowTransitionMatrix(); break;
      case 'P': case 'p': ShowProcessNoise(); break;
      case 'A': case 'a': SaveTransitionMatrix(); break;
      case 'B': case 'b': SaveProcessNoise(); break;
      case 'Q': case 'q': s.quit = true; break;
      case 0:
        // An extended key: its scan code is no choice (Down arrow is 80, "P").
        DrawMenu();
        con::ReadKey();
        break;
      default: break;
    }
  }
}

}  // namespace stmq
