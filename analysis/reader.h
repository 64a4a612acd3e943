// The column data reader that every function of ANALYX shares: the scan of
// the file's header lines and columns, the file sample, the line questions
// (ReadDataSetup), and the column questions, the reading into X and Y, the
// sample count and the output file (ReadSamples).
#pragma once

#include <string>
#include <string_view>

#include "platform/dosfs.h"

namespace analysis {

// True when the token converts as the numeric entry's text does.
bool IsNumberToken(std::string_view token);

// One line of the scan: the line cut at its first ":", trimmed of spaces and
// split at spaces (tabs are no separators). Adds the tokens that convert,
// up to the first that does not, to columns; true when every token converts
// and there is at least one.
bool ScanLine(std::string_view line, int& columns);

// The scan from the file's current position: reads lines (cut to 80
// characters) until the end or the first wholly numeric line. Sets
// ax.headerLines (the lines before that line) and ax.columns.
void ScanDataFile(dos::TextFile& file);

// Shows 12 lines of the file as they will be read (header and skip lines
// left out, jump lines dropped after each) in the upper panel; the lower
// panel is cleared and selected afterwards. The file is read from its start.
void ShowFileSample(dos::TextFile& file);

// Scan, title bar of the function (none for graphing and extraction), file
// sample, the line questions, the square-root question when ax.squareRoot is
// set on entry, the file sample again. Sets ax.headerLines, ax.columns,
// ax.skipLines, ax.linesToRead, ax.jumpLines and ax.squareRoot.
void ReadDataSetup(std::string_view name, int function);

// The column questions, the reading, the sample count and the output file.
// Reading stops when the arrays are full (kSampleCapacity samples) or at the
// end of the file (a sample the file ends in the middle of is not counted).
// Returns false after a message in the lower panel and its pause, when the
// function is to end: a token that is no number ("Not a number in line ..."),
// more samples than kMaxSamples ("Too many data points read in from data
// file"), or no sample to analyse ("** NO DATA **"); no output file is then
// created. An output file that cannot be created is reported, and the
// function goes on without one.
bool ReadSamples(int function);

// The too-many message in the current window: cleared, at (10, 3) the text,
// a line break and a pause of 3 steps.
void ShowTooMany(bool readFromFile);
// "** NO DATA **" at the cursor and a pause of 3 steps.
void ShowNoData();

// Creates the output file named, or reports in the current window why it
// cannot be (then the function goes on without one). Sets ax.outputOpen.
void OpenOutputFile(const std::string& name);
// Writes one line to the output file when it is open.
void OutputLine(std::string_view text);

}  // namespace analysis
