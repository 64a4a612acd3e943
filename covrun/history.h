// The history files COVRUN writes for ANALYX to plot: header lines that start
// with a word (so ANALYX's scan takes them as headers), then one line per
// record: the step in 6 columns and the values in the 17-column table form.
// And the measurement file of RDMPROCGEN, a data file of the suite that the
// Monte Carlo types read back as their z: the header "[m:1] F" with a title,
// then per step the m values in the file number format and "   :[k]". The
// readers see a line up to its 80th character, so a step's values stand two
// to a line: for m > 2 a step takes several lines, and only its last one
// carries "   :[k]".
#pragma once

#include <string>
#include <vector>

#include <Eigen/Dense>

#include "platform/dosfs.h"

namespace covrun {

struct History {
  bool open = false;
  dos::TextFile file;
};

// Creates the file (replacing one of that name) and writes the header lines;
// an empty name opens nothing. A file that cannot be created ends the program
// with the run-time error report naming it.
void OpenHistory(History& h, const std::string& name, const std::vector<std::string>& header);

// One line: the step, then the values of each part in order.
void HistoryLine(History& h, long step, const std::vector<const Eigen::VectorXd*>& parts);
std::string HistoryText(long step, const std::vector<const Eigen::VectorXd*>& parts);

// The measurement file's header and one of its lines.
std::string MeasurementHeader(int m);
std::vector<std::string> MeasurementLines(const Eigen::VectorXd& z, long step);
void WriteRaw(History& h, const std::string& line);

// Closes the file (a write error at the close ends the program as well).
void CloseHistory(History& h);

// Column names: "step", then prefix(1) ... prefix(count) for each prefix.
std::string ColumnNames(const std::vector<std::string>& prefixes, int count);

}  // namespace covrun
