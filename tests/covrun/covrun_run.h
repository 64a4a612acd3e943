// COVRUN runs for the tests: a model set straight into the program-wide
// record (for the computations), or a temporary folder with a parameter file
// and data files and the whole program run on the headless console.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "covrun/outputs.h"
#include "covrun/program.h"
#include "covrun/run.h"
#include "covrun/state.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/process.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace covruntest {

namespace hl = con::headless;
using covrun::cv;
using covrun::Mat;
using covrun::Vec;

// A constant source of a slot.
inline void Constant(int slot, const Mat& m) { cv.sources[slot] = covrun::ConstantSource(m); }

inline Mat Scalar(double v) { return Mat::Constant(1, 1, v); }

// A fresh record for a mode with a constant model and N steps; no files.
inline void Model(int mode, const Mat& phi, const Mat& q, const Mat& h, const Mat& r, const Mat& p0,
                  long steps) {
  cv = covrun::Covrun{};
  cv.mode = mode;
  cv.n = static_cast<int>(phi.rows());
  cv.m = static_cast<int>(h.rows());
  cv.r = cv.n;
  cv.steps = steps;
  Constant(covrun::kSlotPhi, phi);
  Constant(covrun::kSlotQ, q);
  Constant(covrun::kSlotH, h);
  Constant(covrun::kSlotR, r);
  Constant(covrun::kSlotP0, p0);
}

// Runs the computation on the headless console (for its progress line),
// into the outputs named in cv.
inline void RunModel() {
  hl::Start();
  std::string fault;
  ASSERT_TRUE(covrun::CreateOutputs(fault)) << fault;
  covrun::RunAnalysis();
}

// The lines of a text file, CR LF ended.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  return out;
}

// The numbers of a history line.
inline std::vector<double> Numbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// The tokens of a line between blanks (tabs are no separators here): a
// reader of the tests' own that splits at blanks only.
inline std::vector<std::string> SplitAtBlanks(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    const size_t end = line.find(' ', at);
    out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return out;
}

// The keys of an answer typed at a question: the text, then Enter.
inline hl::Script Answer(const std::string& text) { return hl::Text(text) + hl::Keys({con::key::kEnter}); }
inline const hl::Script kQuit = hl::Text("q");

// The header line of a matrix data file of the given size and entry-mode word.
inline std::string Header(const std::string& size, const std::string& word) {
  std::string h = "[" + size + "] " + word;
  h.resize(31, ' ');
  return h + ":  test matrix";
}

// The text of rows fromRow..toRow inside the frame (columns 7 to 78), each
// row trimmed, joined by single blanks: a message broken over lines reads
// as one.
inline std::string Joined(int fromRow = 6, int toRow = 14) {
  std::string joined;
  for (int y = fromRow; y <= toRow; ++y) {
    std::string row = hl::Row(y).substr(6, 72);
    row.erase(row.find_last_not_of(' ') + 1);
    const size_t start = row.find_first_not_of(' ');
    if (start != std::string::npos) joined += (joined.empty() ? "" : " ") + row.substr(start);
  }
  return joined;
}

// The value lines of the n x n identity: every row, or (for a symmetric
// matrix) its lower triangle.
inline std::vector<std::string> IdentityRows(int n, bool lowerTriangle) {
  std::vector<std::string> rows;
  for (int i = 0; i < n; ++i) {
    std::string row;
    for (int j = 0; j < (lowerTriangle ? i + 1 : n); ++j) row += (i == j ? "1 " : "0 ");
    rows.push_back(row);
  }
  return rows;
}

// A temporary run folder and the whole program.
class CovrunFolder {
 public:
  std::string Path(const std::string& name) const { return temp_.Path(name); }
  void Put(const std::string& name, const std::string& text) const { temp_.Put(name, text); }
  std::string Get(const std::string& name) const { return temp_.Get(name); }
  bool Exists(const std::string& name) const { return std::ifstream(Path(name)).good(); }

  // A data file: the header, then the lines, CR LF ended.
  void Data(const std::string& name, const std::string& header, const std::vector<std::string>& lines) const {
    std::string text = header + "\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    Put(name, text);
  }

  // The constant-velocity target: Phi = [1 1; 0 1], Q = diag(0.01, 0.02),
  // the position measured (H = [1 0]) with R = 1, P0 = [4 0.5; 0.5 1] and
  // x0 = (0, 1), in PHI.DAT, Q.DAT, H.DAT, R.DAT, P0.DAT and X0.DAT.
  void TargetFiles() const {
    Data("PHI.DAT", Header("2:2", "C"), {"1 1", "0 1"});
    Data("Q.DAT", Header("2:2", "C"), {"0.01", "0 0.02"});
    Data("H.DAT", Header("1:2", "C"), {"1 0"});
    Data("R.DAT", Header("1:1", "C"), {"1"});
    Data("P0.DAT", Header("2:2", ""), {"4", "0.5 1"});
    Data("X0.DAT", Header("2:1", ""), {"0", "1"});
  }

  // An n x n identity model with m = n (Phi, Q, H, R and P0 the identity),
  // its four model files of the entry-mode letter given, and the parameter
  // file of a covariance type (padded name) with that history.
  std::string IdentityRun(int n, const std::string& mode, const std::string& letter, const std::string& out) const {
    const std::string size = std::to_string(n) + ":" + std::to_string(n);
    for (const char* name : {"PHI.DAT", "H.DAT"}) Data(name, Header(size, letter), IdentityRows(n, false));
    for (const char* name : {"Q.DAT", "R.DAT"}) Data(name, Header(size, letter), IdentityRows(n, true));
    Data("P0.DAT", Header(size, ""), IdentityRows(n, true));
    const std::string l = letter + " ";
    return Parameters(std::to_string(n) + " " + mode, std::to_string(n),
                      {l + "PHI.DAT", l + "Q.DAT", l + "H.DAT", l + "R.DAT", "  " + out, "  P0.DAT"});
  }

  // The parameter file: line 1, line 2, then one line per menu position.
  std::string Parameters(const std::string& line1, const std::string& line2,
                         const std::vector<std::string>& positions) const {
    std::string text = line1 + "\r\n" + line2 + "\r\n";
    for (const std::string& p : positions) text += p + "\r\n";
    Put("run.prm", text);
    return Path("run.prm");
  }

  // Runs COVRUN with the keys; its exit code, or -1 when it still waited
  // for a key at the end of the script.
  // With a hook, the screen can be looked at during each message's delay.
  static int Run(const std::string& prm, const hl::Script& keys, std::string* err = nullptr,
                 const hl::DelayHook& onDelay = {}) {
    return testsupport::RunProcessor([] { covrun::RunCovrun(); }, "covrun", prm, keys, err, onDelay);
  }

  // The screen as text, rows joined by line breaks.
  static std::string Screen() {
    std::string s;
    for (int y = 1; y <= con::kRows; ++y) s += hl::Row(y) + "\n";
    return s;
  }

 private:
  testsupport::TempDir temp_;
};

}  // namespace covruntest
