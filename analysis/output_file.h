// The result file of ANALYX's functions (the transform and autocorrelation
// tables, the extraction's lines): named in the function's dialogue, then
// written beside its target and renamed over it once complete, so that an
// old file of that name stays whole until the new one is, and a file that
// another program reads is never seen half written.
//
// The name is asked with AskOutputName: a name that is the input file (the
// same host file, however it is spelled, links included) is refused and
// asked again, before anything is opened for writing; a name that cannot be
// created is told, and the function goes on without a file. The file is made
// by BeginOutput when the function has its results, written by OutputLine and
// OutputText, and put in place by FinishOutput before the function shows its
// results; a write that fails is told with its reason in the current window
// (the lower panel) and the old file is kept. An output never finished (the
// function ended early) is dropped by DiscardOutput, which EndFunction runs.
#pragma once

#include <string>
#include <string_view>

namespace analysis {

// Asks for the output name in the current window, which is cleared: two line
// breaks and the prompt, in colour; a refused name is said on the first row
// and the name asked again. With askOverwrite an existing file of that name
// is only replaced after "     Overwrite existing file? [Y/N]" and Y. Sets
// ax.outputName (empty: no file). False on Escape (ax.outputName empty).
bool AskOutputName(std::string_view prompt, int colour, bool askOverwrite);

// Starts writing ax.outputName when it is not empty; ax.outputOpen tells
// whether the output is being written. A file that cannot be made is told.
void BeginOutput();
// Write to the output while it is open; a failed write is remembered.
void OutputLine(std::string_view text);
void OutputText(std::string_view text);
// Completes an open output. False, after the reason in the current window
// and a pause, when any write or the completion failed; the file named then
// is as it was before.
bool FinishOutput();
// Drops an open output unfinished: the file named stays as it was.
void DiscardOutput();

// The words for a failed write: the host's error (errno, 0 when none is
// known) or else the DOS error number's words.
std::string WriteFailureReason(int err, int dosCode);

}  // namespace analysis
