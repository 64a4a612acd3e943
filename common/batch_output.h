// What the programs' batch forms share besides the command-line reading:
// results on standard output, faults and warnings on standard error under the
// program's name, the list entries of a result in the digits of its file, the
// writing of a result file without a dialogue, and the handlers that stand in
// for the terminal's own when no terminal is started.
//
// Called by the one thread of a batch form.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "common/results.h"

namespace common {

// Writes "<PROGRAM>: <text>" and a line end to standard error ("STEADYX:
// warning: ...") and flushes it.
void BatchSay(std::string_view program, std::string_view text);

// Writes the code page 437 text as UTF-8 and a line end to standard output.
void BatchPrint(std::string_view cp437Text);

// A file grown past the size limit fails as a write error (SIGXFSZ is
// caught), and every signal that ends a program (Ctrl-C, TERM, HUP, QUIT,
// PIPE ...: proc::InstallBatchSignalHandlers) ends it with 128 + the signal's
// number after dropping any file being written, so that an old file of its
// name stays whole; a fault signal does so and then takes its own course.
void InstallBatchHandlers();

// The first step of a batch form: with nothing after the form's own word,
// or with --help there, the help goes to standard output and the result is
// 0 (done); otherwise the batch handlers are installed and the result is -1:
// the form goes on.
int StartBatchForm(std::span<const std::string> args, const std::string& help);

// The options and operands after the form's own word (args[0]), read by
// ReadCommandLine; a fault is said under the program's name in capitals
// ("STEADYX: --gain is given twice: give each option once.") and false
// returned, for the exit code 106. program: the command's name, "steadyx".
bool ReadBatchOptions(std::span<const std::string> args, std::span<const OptionRule> table, size_t maxOperands,
                      std::string_view program, CommandLine& line);

// The parameter file of a batch run must open: the screens end silently
// over one that does not, a script is told ("Runtime error 2: file not
// found: <path>", the exit code the error's number). Then the program's
// command line is made the one the screens are started with (program,
// parameter file), which the parameter-file reader takes.
void StartBatchRun(const std::string& program, const std::string& parameterFile);

// A result's list entries with their values in the file form of the stored
// results (18 significant digits): "[", i in 2 columns, ":", j in 2 columns,
// "]", num::FileNumber. One per element, in their order.
std::vector<std::string> BatchEntries(const std::vector<IndexedValue>& elements);

// A stored result's lines: the header, then one ValueLine per element.
std::vector<std::string> MatrixResultLines(std::string_view header, const std::vector<IndexedValue>& elements);

// Writes the lines (each ended by CR LF) to the file name, beside it and
// renamed over it once whole (an old file of that name is replaced only
// then). 0, or the error number with fault set to the sentence that says
// so: "The file <full path> cannot be created (<reason>)" (3, 5, ...; the
// file layer's words, dos::CreateFailureReason), or
// "The file <full path> could not be written (<reason>); an old file of that
// name is kept as it was" (101).
int WriteBatchFile(const std::string& name, const std::vector<std::string>& lines, std::string& fault);

// The fault of an output that may not be written where it is named: one of
// runFiles (the run's parameter file and data files), or the same host file
// as an earlier output of the same command (outputs in their order, empty
// names passed over). "" when every output may be written. option names the
// option of each output, in the same order.
std::string OutputConflict(std::span<const std::string> outputs, std::span<const std::string_view> options,
                           std::span<const std::string> runFiles);

}  // namespace common
