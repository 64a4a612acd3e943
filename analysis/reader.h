// The column data reader that every function of ANALYX shares: the scan of
// the file's header lines and columns, the file sample, the line questions
// (ReadDataSetup), and the column questions, the reading into X and Y, the
// sample count and the output file (ReadSamples).
//
// Lines are read whole (data_lines.h): a line longer than
// kMaxDataLineLength is refused with its number; blanks and tabs separate
// values, what follows a ":" is a comment, and a byte-order mark at the
// start of a file is no part of it. Escape at any question leaves the
// dialogue: the routine gives false and nothing is written.
#pragma once

#include <string>
#include <string_view>

#include "platform/dosfs.h"

namespace analysis {

// True when the token converts as the numeric entry's text does.
bool IsNumberToken(std::string_view token);

// The columns of one line of the scan: the number of its tokens when every
// token before its first ":" converts (at least one), otherwise 0.
int ScanLine(std::string_view line);

// The scan from the file's start: reads lines until the end or the first
// wholly numeric line. Sets ax.headerLines (the lines before that line) and
// ax.columns (the count of that line alone; 0 when there is none). Returns 0,
// or the number of a line too long to be read (the scan stops there).
long ScanDataFile(dos::TextFile& file);

// Shows 12 lines of the file as they will be read (header and skip lines
// left out, jump lines dropped after each), each in its first 79 columns, in
// the upper panel; the lower panel is cleared and selected afterwards. The
// file is read from its start.
void ShowFileSample(dos::TextFile& file);

// Scan, title bar of the function (none for graphing and extraction), file
// sample, the line questions, the square-root question when ax.squareRoot is
// set on entry, the file sample again. Sets ax.headerLines, ax.columns,
// ax.skipLines, ax.linesToRead, ax.jumpLines and ax.squareRoot. False on
// Escape, and after the message of a line too long and its pause.
bool ReadDataSetup(std::string_view name, int function);

// The column questions, the reading, the sample count and the output name.
// At most kMaxSamples samples are read; when the lines asked for hold more,
// the lower panel says that only the first kMaxSamples are read. Returns
// false when the function is to end: on Escape, or after a message in the
// lower panel and its pause: a token that is no number ("Not a number in
// line ..."), a sample beyond the 6-byte real's range ("Beyond +-1.7E+38 in
// line ..."), a line too long, or no sample to analyse ("** NO DATA **").
// The output name is asked by AskOutputName (output_file.h).
bool ReadSamples(int function);

// The reading of ReadSamples without its questions and messages: the lines
// after the header and skip lines, ax.linesToRead of them (all when
// negative), ax.jumpLines dropped after each, into X (and Y) by
// ax.firstColumn, ax.secondColumn and ax.autoTimeMark; ax.n := the samples
// read, at most kMaxSamples (more: the lines asked for hold more). "" when
// the reading went through, otherwise the message that stops it (a token that
// is no number, a sample beyond the 6-byte real, a line too long).
std::string ReadColumnSamples(bool& more);

// The too-many message in the current window: cleared, at (10, 3) the text,
// a line break and a pause of 3 steps.
void ShowTooMany(bool readFromFile);
// "** NO DATA **" at the cursor and a pause of 3 steps.
void ShowNoData();

}  // namespace analysis
