// STEADYX's menu, result screens and output files.
#include "steady/menu.h"

#include <string>

#include "common/menu_table.h"
#include "common/procinput.h"
#include "common/results.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/numtext.h"
#include "steady/program.h"
#include "common/processor_windows.h"

namespace steady {

namespace {

// When a menu line is shown: the index into the conditions of DrawMenu.
enum Shown : int { kAlways, kComputed, kRoots };

// The last field of a line is its Shown value, which picks the condition that DrawMenu tests for
// it. The keys are not stored here: the letters in the texts are labels, so a changed letter needs
// the matching case in MenuChoice.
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

// The gain file carries this title and the screen list kGainTitle; the covariance uses
// kCovarianceTitle for both.
constexpr const char* kGainFileTitle = "Steady-State Kalman Gains";
constexpr int kPauseSteps = 5;
constexpr int kPauseStepMs = 500;

// The pause belongs to the message: the callers go back to the menu window right after it, and
// RunMenu then clears that window. The colour is white again on return.
void NoSolutionMessage(const char* text) {
  con::TextColor(common::kLightRed);
  con::Write(text);
  NoSolutionPause();
  con::TextColor(common::kWhite);
}

// E and K: the covariance or the gain list under its title.
void ShowMatrixResult(bool covariance) {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::TextColor(common::kYellow);
  con::GotoXY(6, 5);
  con::WriteLn(covariance ? kCovarianceTitle : kGainTitle);

  // The solution comes before the test, since noSteadyState and fault describe the model once it
  // has been solved. The title is already on the screen while this runs.
  EnsureSolution();
  if (sx.system.noSteadyState) {
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // holds for the whole call, pause included.
    NoSolutionMessage(("    " + std::string(SteadyFaultText(sx.system.fault))).c_str());
  } else {
    common::ShowResultList(covariance ? CovarianceEntries() : GainEntries(), common::kProcessorListPageSize,
                           common::kProcessorListEndRow);
    // Set on this branch alone: without a steady state the flag stays as it was, so the OUTPUT
    // lines stay hidden and A and B have nothing to store.
    sx.computed = true;
  }

  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::GotoXY(6, 5);
  con::WriteLn(std::string(23, ' '));
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

// R: the filter roots, computed once.
void ShowRoots() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  con::TextColor(common::kYellow);
  con::GotoXY(5, 4);
  con::Write(kRootsTitle);
  con::GotoXY(5, 5);
  con::Write(kRootsColumns);

  EnsureSolution();
  con::ClrScr();
  if (sx.system.noSteadyState) {
    NoSolutionMessage((" " + std::string(SteadyFaultText(sx.system.fault))).c_str());
  } else {
    // A second R lists the roots kept in sx.roots without computing them again; RunMenu clears the
    // flag when it starts.
    if (!sx.rootsComputed) ComputeFilterRoots(sx.system, sx.roots);
    con::ClrScr();
    common::ShowResultList(RootEntries(), common::kProcessorListPageSize, common::kProcessorListEndRow);
    // Listing the roots implies a solution, so R opens A and B as well as C, whereas E or K leaves
    // C closed.
    sx.computed = true;
    sx.rootsComputed = true;
  }

  common::SelectWindow(common::kProcessorWindows, common::kProcessorFramed);
  // 41 blanks cover the title, which is 41 characters long, and the shorter column line below it.
  const std::string blanks(41, ' ');
  con::GotoXY(5, 4);
  con::Write(blanks);
  con::GotoXY(5, 5);
  con::Write(blanks);
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

// A store asked for before its result was listed would write a file of
// headings alone over the name given, an old file of that name included: it
// says what to press first, asks no name and writes nothing. True when the
// result is there to store.
bool ResultToStore(bool listed, const char* result, const char* keys) {
  if (listed) return true;
  // These two faults are reported in their own words; any other model without a solution gets the
  // general sentence. With a solvable model, B pressed first gives "The Kalman gain is not listed
  // yet (E, K or R computes and lists it): nothing is stored."
  const bool refused = sx.system.fault == SteadyFault::kQNotSemidefinite ||
                       sx.system.fault == SteadyFault::kRNotSemidefinite;
  common::ShowMessageAndWait(sx.system.noSteadyState
                                 ? std::string(refused ? SteadyFaultText(sx.system.fault)
                                                       : "This model has no steady-state solution") +
                                       ": nothing is stored."
                                 : std::string(result) + " not listed yet (" + keys +
                                       " computes and lists it): nothing is stored.");
  return false;
}

// A, B and C: one output file each, written and closed within the choice.
// A and B hold the elements of P+ and K once a solution was listed, C the
// roots once they were listed.
void StoreCovariance() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  if (!ResultToStore(sx.computed || sx.rootsComputed, "The error covariance is", "E, K or R")) return;
  common::StoreMatrixResult("To store steady state error covariance matrix", CovarianceFileHeader(),
                            CovarianceElements(), common::RunFiles(sx.run));
}

void StoreGain() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  if (!ResultToStore(sx.computed || sx.rootsComputed, "The Kalman gain is", "E, K or R")) return;
  common::StoreMatrixResult("To store steady state Kalman gains", GainFileHeader(), GainElements(),
                            common::RunFiles(sx.run));
}

void StoreRoots() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  // The computed flag is not enough here: after E or K alone sx.roots has not been filled by
  // ShowRoots.
  if (!ResultToStore(sx.rootsComputed, "The roots of the filter are", "R")) return;
  dos::TextFile out;
  if (common::StoreResultDialog("To store roots of Kalman filter", out, common::RunFiles(sx.run)))
    common::WriteResultFile(out, RootFileLines());
}

}  // namespace

// The row index bounds the column index, so n = 3 gives 6 elements in the order (1,1), (2,1),
// (2,2), (3,1), (3,2), (3,3). The list and the file both take their order from here.
std::vector<common::IndexedValue> CovarianceElements() {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= sx.system.n; ++i)
    for (int j = 1; j <= i; ++j) e.push_back({sx.system.Pplus(i, j), i, j});
  return e;
}

// K has a row per state and a column per measurement index up to m, all of them kept: n = 2 and m
// = 3 give 6 elements, (1,1), (1,2), (1,3), then row 2.
std::vector<common::IndexedValue> GainElements() {
  std::vector<common::IndexedValue> e;
  for (int i = 1; i <= sx.system.n; ++i)
    for (int j = 1; j <= sx.system.m; ++j) e.push_back({sx.system.K(i, j), i, j});
  return e;
}

std::string CovarianceFileHeader() {
  // The size passed is the full n by n, although the elements stored with this header are the
  // n(n+1)/2 of the lower triangle.
  return common::BuildFileHeader(11, sx.system.n, sx.system.n, kCovarianceTitle);
}

std::string GainFileHeader() { return common::BuildFileHeader(12, sx.system.n, sx.system.m, kGainFileTitle); }

// Reads sx.roots as it stands, so the caller must have made sure that the roots were computed, as
// StoreRoots does.
std::vector<std::string> RootFileLines() {
  std::vector<std::string> lines{"        ROOTS OF THE KALMAN FILTER IN THE Z-PLANE",
                                 "           (Real)                   (Imaginary)"};
  for (int i = 1; i <= sx.system.n; ++i)
    lines.push_back(num::FileNumber(sx.roots[i].re) + num::FileNumber(sx.roots[i].im) + "  :[" + num::IntText(i, 2) +
                    "]");
  return lines;
}

std::vector<std::string> CovarianceEntries() {
  return common::MatrixEntries(CovarianceElements());
}

std::vector<std::string> GainEntries() {
  return common::MatrixEntries(GainElements());
}

std::vector<std::string> RootEntries() {
  std::vector<std::string> e;
  for (int i = 1; i <= sx.system.n; ++i)
    e.push_back("[" + num::IntText(i, 2) + "]" + num::Fixed(sx.roots[i].re, 14, 4) +
                num::Fixed(sx.roots[i].im, 14, 4));
  return e;
}

void NoSolutionPause() {
  for (int step = 0; step < kPauseSteps; ++step) {
    // The delay comes before the key test, so a key typed ahead during the solution still leaves
    // the message up for one step of 500 ms; without a key it stays 2500 ms.
    con::Delay(kPauseStepMs);
    if (con::KeyPressed()) break;  // the key stays for the menu
  }
}

void DrawMenu() {
  common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
  con::ClrScr();
  // The order must follow the enum Shown, whose values index this array. After E alone it holds
  // true, true, false: A and B appear, C does not.
  const bool conditions[] = {true, sx.computed || sx.rootsComputed, sx.rootsComputed};
  common::DrawMenuTable(kMenu, conditions);
}

void MenuChoice(int key) {
  switch (key) {
    // An extended key arrives as two reads. Left unread, its second code would be taken as the
    // next choice: the left arrow's scan code 75 is also the letter K and would start the gain
    // list.
    case con::key::kExtended: con::ReadKey(); break;  // the scan code of an extended key
    case 'E': case 'e': ShowMatrixResult(true); break;
    case 'K': case 'k': ShowMatrixResult(false); break;
    case 'R': case 'r': ShowRoots(); break;
    // The store keys are accepted even while their lines are hidden, so the check lies in the
    // store functions and not in the menu.
    case 'A': case 'a': StoreCovariance(); break;
    case 'B': case 'b': StoreGain(); break;
    case 'C': case 'c': StoreRoots(); break;
    case 'Q': case 'q': sx.quit = true; break;
    default: break;
  }
  if (key != 'Q' && key != 'q') common::SelectWindow(common::kProcessorWindows, common::kProcessorMenu);
}

void RunMenu() {
  sx.computed = false;
  sx.rootsComputed = false;
  // The flag quit is not cleared here, so if it is already set on entry the menu is never drawn.
  // Drawing anew on each pass shows the OUTPUT lines as soon as a choice has changed the flags.
  while (!sx.quit) {
    DrawMenu();
    MenuChoice(con::ReadKey());
  }
}

}  // namespace steady
