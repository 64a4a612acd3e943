// The remaining functions of the menu: graphing (handed to the graph setup
// screen), editing the input file in the text editor, and the extraction of
// a range of the input file's lines into a new file.
#pragma once

#include <string>

#include "graphing/setup_input.h"

namespace analysis {

// No output file; the graphing function (ShowGraph kind 3, with count 0,
// top 0 and the samples X) asks for its own files; then EndFunction.
void GraphingFunction();

// What the graphing function is given: the input file name, the graph
// picker record and AskGraphFileLines.
graphing::SetupInput GraphingInput();

// The data reader's line questions on a file of the graphing function, with
// the square-root question (ReadDataSetup with the graphing function's code);
// the answers as the graph reading takes them.
bool AskGraphFileLines(const std::string& name, graphing::LineAnswers& answers);

// The editor on the input file (when a name is given), then the file test.
// No EndFunction: the menu redraws the screen.
void EditFunction();

// The line questions (no title bar), the output name (not the input file),
// the overwrite question for an existing file, then the header lines, the
// skip lines dropped, and lines to read (jumped lines counted among them, all
// for a negative count) copied whole with jump lines dropped after each. The
// output is written beside its target and put in place when complete; a line
// too long to be read is told and nothing is written. Escape at any question
// writes nothing.
void ExtractionFunction();

// The copy of the extraction after its questions: ax.outputName made, the
// lines copied by ax.headerLines, ax.skipLines, ax.linesToRead and
// ax.jumpLines, and put in place. False when nothing was written (the output
// not made, a line too long, a failed write), after the message.
bool ExtractLines();

}  // namespace analysis
