// The history files COVRUN writes for ANALYX to plot: header lines that start
// with a word (so ANALYX's scan takes them as headers), then one line per
// record: the step in 6 columns, then each value as a blank and the
// 17-column table form (" -1.23456789E-0001"), so that every field stands
// apart from the one before it. And the measurement file of RDMPROCGEN, a
// data file of the suite that the Monte Carlo types read back as their z: the
// header "[m:1] F" with a title, then per step the m values in the file
// number format and "   :[k]". The processors read a line of a data file up
// to its 80th character, so a step's values stand two to a line: for m > 2 a
// step takes several lines, and only its last one carries "   :[k]".
//
// A history is written beside its target and put in its place whole when it
// is closed (dos::CreateReplacement): an old file of that name stays as it
// was until then, and stays whole when a write fails (a full disk, a file
// size limit) or the program ends before the close. A write that fails does
// not end the program: the history is dropped and its failure kept, for the
// program to say so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Eigen/Dense>

#include "platform/dosfs.h"

namespace covrun {

// The step of a history line, and the table form each value takes after
// its blank: 17 columns, as ANALYX's tables write them.
constexpr int kHistoryStepWidth = 6;
constexpr int kHistoryValueWidth = 17;

struct History {
  std::string name;                    // as named; empty: no file
  std::unique_ptr<dos::TextFile> file;  // the replacement being written, null when none
  int failure = 0;                     // the DOS error that ended the writing, 0 while none
  std::string heldBy;                  // the file of its pair that failed, so this one was not put in place
  int hostError = 0;                   // the host's error (errno) behind a failed creation
  bool Open() const { return file != nullptr; }
};

// Why the history could not be created, in words for the user: the
// file layer's reason (dos::CreateFailureReason) for its last creation.
std::string CreationFailure(const History& h, int code);

// Creates the replacement of the file named (nothing for an empty name).
// Returns 0, or the DOS error when it cannot be created (the history then
// stays closed).
int CreateHistory(History& h, const std::string& name);

// Lines of text (the header lines), one history line, a line as it is.
void HistoryText(History& h, const std::vector<std::string>& lines);
void HistoryLine(History& h, long step, const std::vector<const Eigen::VectorXd*>& parts);
void WriteRaw(History& h, const std::string& line);

// The text of a history line: the step, then the values of each part in order.
std::string HistoryLineText(long step, const std::vector<const Eigen::VectorXd*>& parts);

// Puts the history whole in place of the old file (a failure is kept).
void CloseHistory(History& h);
// Puts histories that belong together (RDMPROCGEN's measurements and the
// true states they were drawn from) in place all of them or none
// (dos::CommitReplacements): when one could not be written whole, or its
// rename fails, every one keeps its old file, and those that were whole
// name the one that failed (heldBy).
void CloseHistoriesTogether(const std::vector<History*>& histories);
// Drops the history unwritten; an old file stays as it was.
void DiscardHistory(History& h);

// What became of a history that failed, for the screen: "" when it did not.
// A history held back by its pair says so: "The file X was not put in
// place, as Y could not be written; an old file of that name is kept as it
// was".
std::string HistoryFailure(const History& h);

// An estimate history: the header lines, then per step k the estimate and
// its one-sigma values.
void WriteEstimateHistory(History& h, const std::vector<std::string>& header, const std::vector<Eigen::VectorXd>& estimate,
                          const std::vector<Eigen::VectorXd>& sigma);

// The measurement file's header and the lines of one step.
std::string MeasurementHeader(int m);
std::vector<std::string> MeasurementLines(const Eigen::VectorXd& z, long step);

// The first words of every history's first line: the parameters-menu title
// of the mode type, without its framing blanks.
std::string HistoryTitle(int mode);

// The fields of a line of a history as a reader takes them: apart by blanks
// or tabs.
std::vector<std::string> HistoryFields(const std::string& line);

// One value of a history line: a blank, then the 17-column table form.
std::string HistoryField(double value);

// Column names: "step", then prefix(1) ... prefix(count) for each prefix,
// each right-aligned above its values.
std::string ColumnNames(const std::vector<std::string>& prefixes, int count);
// "step", then the names, each right-aligned in fields of the width.
std::string ColumnLine(const std::vector<std::string>& names, size_t fieldWidth);

}  // namespace covrun
