// ANALYX without its screens, for answer keys and scripts:
//
//   analyx --batch transform|inverse|autocorrelation|extract INPUT [--skip N] [--read N] [--jump N]
//          [--column C] [--imaginary C | --time C] [--dt T] [--samples N] [--lags L] [--out FILE]
//   analyx --batch graph ...   (analysis/batch_graph.h)
//   analyx --help
//
// Every question of the function's dialogue is an option, and an option left
// out gives Enter's answer: the lines to skip (none), to read (all) and to
// jump (none); the column of the samples (the real parts; needed when the
// file has more than one column), the column of the imaginary parts for the
// transforms or of the time mark for the autocorrelation (none: real samples,
// the auto time mark); the time mark's nominal increment (needed with a time
// mark); the samples to evaluate (all read, at most 1024); the lags (a
// quarter of the series). extract takes the line options and --out alone
// and copies the header lines and the lines asked for into --out, as menu
// item 6 does. The samples are read, and the table written, by
// the routines of the screens: the table is the screens' table byte for
// byte. Standard output gets what the screen shows after the run: the
// number of points of a transform, the summary of the autocorrelation.
// Nothing is drawn and no terminal is needed.
//
// Called by the program's one thread, from main, before any console starts.
#pragma once

#include <string>
#include <vector>

namespace analysis {

// True when the first argument asks for one of these forms.
bool IsBatchCommand(const std::vector<std::string>& args);

// Runs the form the arguments (after the program name) ask for; returns the
// exit code (common/exit_codes.h).
int RunBatch(const std::vector<std::string>& args);

// The text of analyx --help.
std::string BatchHelp();

}  // namespace analysis
