// COVRUN without its screens, for answer keys, scripts and ensembles run
// over many machines:
//
//   covrun --batch [--steps N] [--seed S] [--runs K] [--truth T.PRM]
//                  [--ensemble FILE] [--partial] RUN.PRM
//   covrun --combine OUT PART... [--partial]
//   covrun --help
//
// --batch runs the parameter file's mode type as the keys would, with the
// answers of the command line (--steps where the screens ask for it,
// --seed for RDMPROCGEN), writes the files the parameter file names, prints
// on standard output what the screens would list (the last P-, P+, the
// first Ps smoothed, the state) and exits 0. With --runs K it makes the
// ensemble instead (Monte Carlo types; --seed its first seed, --truth its
// truth parameter file, --ensemble its history), reads no z file (it may be
// missing), writes only the ensemble history and prints its summary and
// verdict. --combine writes the ensemble of all runs of partial ensemble
// histories (--partial) run apart over seed ranges that do not overlap.
// Nothing is drawn and no terminal is needed.
//
// The command line is read by the suite's one reader (common/command_line.h):
// an option not understood, given twice or without its value is refused, and
// so is --partial without --ensemble, whose form it is.
//
// Every fault that the screens would show goes to standard error, with the
// suite's exit code (common/exit_codes.h): 106 a parameter file, data file or command line that cannot
// serve; 2 a file that is missing (3 and 5 a path not found, access denied);
// 1 a run that stopped, naming the step (what was computed is printed and
// written); 101 a file that could not be written.
#pragma once

#include <string>
#include <vector>

namespace covrun {

// True when the first argument asks for one of these forms.
bool IsBatchCommand(const std::vector<std::string>& args);

// Runs the form the arguments (after the program name) ask for; returns the
// exit code. Ends the program itself (con::EndProgram) over a parameter
// file that cannot serve, as the screens do.
int RunBatch(const std::string& program, const std::vector<std::string>& args);

// The text of covrun --help.
std::string BatchHelp();

}  // namespace covrun
