// STEADYX's menu, result screens and output files.
#include "steady/menu.h"

#include <string>

#include "common/menu_table.h"
#include "common/results.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/numtext.h"
#include "steady/program.h"
#include "steady/windows.h"

namespace steady {

namespace {

// When a menu line is shown: the index into the conditions of DrawMenu.
enum Shown : int { kAlways, kComputed, kRoots };

constexpr common::MenuLine kMenu[] = {
    {3, 1, "COMPUTE", true, kAlways},
    {5, 2, "Error Covariance (Steady State)", false, kAlways},
    {5, 3, "Kalman Gain (Steady State)", false, kAlways},
    {5, 4, "Roots of the Kalman Filter", false, kAlways},
    {3, 6, "OUTPUT", true, kComputed},
    {5, 7, "A. Computed Error Covariance", false, kComputed},
    {5, 8, "B. Computed Kalman Gain", false, kComputed},
    {5, 9, "C. Computed Kalman Filter Roots", false, kRoots},
    {3, 11, "QUIT", false, kAlways},  // a label: Q is its key
};

constexpr const char* kCovarianceTitle = "Steady-State Error Covariance";
constexpr const char* kGainTitle = "Steady-State Kalman Gain";
constexpr const char* kGainFileTitle = "Steady-State Kalman Gains";
constexpr const char* kRootsTitle = "Roots of the Kalman Filter in the z-plane";
constexpr const char* kRootsColumns = "            (real)      (imaginary)";
constexpr int kPauseSteps = 5;
constexpr int kPauseStepMs = 500;

void NoSolutionMessage(const char* text) {
  con::TextColor(common::kLightRed);
  con::Write(text);
  NoSolutionPause();
  con::TextColor(common::kWhite);
}

// E and K: the covariance or the gain list under its title.
void ShowMatrixResult(SteadyState& st, bool covariance) {
  common::SelectWindow(kSteadyWindows, kMenuWindow);
  con::ClrScr();
  common::SelectWindow(kSteadyWindows, kFramedWindow);
  con::TextColor(common::kYellow);
  con::GotoXY(6, 5);
  con::WriteLn(covariance ? kCovarianceTitle : kGainTitle);

  EnsureSolution(st);
  if (st.system.noSteadyState) {
    NoSolutionMessage("    NO STEADY STATE SOLUTION EXISTS");
  } else {
    common::ShowResultList(covariance ? CovarianceEntries(st) : GainEntries(st), kListPageSize,
                           kListEndRow);
    st.computed = true;
  }

  common::SelectWindow(kSteadyWindows, kFramedWindow);
  con::GotoXY(6, 5);
  con::WriteLn(std::string(23, ' '));
  common::SelectWindow(kSteadyWindows, kMenuWindow);
}

// R: the filter roots, computed once.
void ShowRoots(SteadyState& st) {
  common::SelectWindow(kSteadyWindows, kMenuWindow);
  con::ClrScr();
  common::SelectWindow(kSteadyWindows, kFramedWindow);
  con::TextColor(common::kYellow);
  con::GotoXY(5, 4);
  con::Write(kRootsTitle);
  con::GotoXY(5, 5);
  con::Write(kRootsColumns);

  EnsureSolution(st);
  con::ClrScr();
  if (st.system.noSteadyState) {
    NoSolutionMessage(" NO STEADY STATE SOLUTION EXISTS");
  } else {
    if (!st.rootsComputed) ComputeFilterRoots(st.system, st.roots);
    con::ClrScr();
    common::ShowResultList(RootEntries(st), kListPageSize, kListEndRow);
    st.computed = true;
    st.rootsComputed = true;
  }

  common::SelectWindow(kSteadyWindows, kFramedWindow);
  const std::string blanks(41, ' ');
  con::GotoXY(5, 4);
  con::Write(blanks);
  con::GotoXY(5, 5);
  con::Write(blanks);
  common::SelectWindow(kSteadyWindows, kMenuWindow);
}

// A, B and C: one output file each, written and closed within the choice.
// A and B hold the elements of P+ and K once a solution was listed.
void StoreCovariance(const SteadyState& st) {
  common::SelectWindow(kSteadyWindows, kMenuWindow);
  const int n = st.system.n;
  common::StoreMatrixResult("To store steady state error covariance matrix",
                            common::BuildFileHeader(11, n, n, kCovarianceTitle),
                            st.computed || st.rootsComputed ? CovarianceElements(st)
                                                            : std::vector<common::IndexedValue>{});
}

void StoreGain(const SteadyState& st) {
  common::SelectWindow(kSteadyWindows, kMenuWindow);
  common::StoreMatrixResult("To store steady state Kalman gains",
                            common::BuildFileHeader(12, st.system.n, st.system.m, kGainFileTitle),
                            st.computed || st.rootsComputed ? GainElements(st)
                                                            : std::vector<common::IndexedValue>{});
}

void StoreRoots(const SteadyState& st) {
  common::SelectWindow(kSteadyWindows, kMenuWindow);
  dos::TextFile out;
  if (common::StoreResultDialog("To store roots of Kalman filter", out)) {
    common::WriteOutputLine(out, "        ROOTS OF THE KALMAN FILTER IN THE Z-PLANE");
    common::WriteOutputLine(out, "           (Real)                   (Imaginary)");
    if (st.rootsComputed)
      for (int i = 1; i <= st.system.n; ++i)
        common::WriteOutputLine(out, num::FileNumber(st.roots[i].re) + num::FileNumber(st.roots[i].im) +
                                         "  :[" + num::IntText(i, 2) + "]");
    common::CloseOutputFile(out);
  }
}

}  // namespace

std::vector<common::IndexedValue> CovarianceElements(const SteadyState& st) {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= st.system.n; ++i)
    for (int j = 1; j <= i; ++j) e.push_back({st.system.Pplus(i, j), i, j});
  return e;
}

std::vector<common::IndexedValue> GainElements(const SteadyState& st) {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= st.system.n; ++i)
    for (int j = 1; j <= st.system.m; ++j) e.push_back({st.system.K(i, j), i, j});
  return e;
}

std::vector<std::string> CovarianceEntries(const SteadyState& st) {
  return common::MatrixEntries(CovarianceElements(st));
}

std::vector<std::string> GainEntries(const SteadyState& st) {
  return common::MatrixEntries(GainElements(st));
}

std::vector<std::string> RootEntries(const SteadyState& st) {
  std::vector<std::string> e;
  for (int i = 1; i <= st.system.n; ++i)
    e.push_back("[" + num::IntText(i, 2) + "]" + num::Fixed(st.roots[i].re, 14, 4) +
                num::Fixed(st.roots[i].im, 14, 4));
  return e;
}

void NoSolutionPause() {
  for (int step = 0; step < kPauseSteps; ++step) {
    con::Delay(kPauseStepMs);
    if (con::KeyPressed()) break;  // the key stays for the menu
  }
}

void DrawMenu(const SteadyState& st) {
  common::SelectWindow(kSteadyWindows, kMenuWindow);
  con::ClrScr();
  const bool conditions[] = {true, st.computed || st.rootsComputed, st.rootsComputed};
  common::DrawMenuTable(kMenu, conditions);
}

void MenuChoice(SteadyState& st, int key) {
  switch (key) {
    case con::key::kExtended: con::ReadKey(); break;  // the scan code of an extended key
    case 'E': case 'e': ShowMatrixResult(st, true); break;
    case 'K': case 'k': ShowMatrixResult(st, false); break;
    case 'R': case 'r': ShowRoots(st); break;
    case 'A': case 'a': StoreCovariance(st); break;
    case 'B': case 'b': StoreGain(st); break;
    case 'C': case 'c': StoreRoots(st); break;
    case 'Q': case 'q': st.quit = true; break;
    default: break;
  }
  if (key != 'Q' && key != 'q') common::SelectWindow(kSteadyWindows, kMenuWindow);
}

void RunMenu(SteadyState& st) {
  st.computed = false;
  st.rootsComputed = false;
  while (!st.quit) {
    DrawMenu(st);
    MenuChoice(st, con::ReadKey());
  }
}

}  // namespace steady
