#include "analysis/extraction.h"

#include <array>
#include <string>

#include "analysis/data_lines.h"
#include "analysis/menu.h"
#include "analysis/output_file.h"
#include "analysis/program.h"
#include "analysis/reader.h"
#include "analysis/state.h"
#include "common/editfile.h"
#include "common/screen.h"
#include "graphing/show_graph.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/dosfs.h"

namespace analysis {

namespace {

constexpr long kAllLines = 1000000;
constexpr int kErrorSteps = 5;

// Copies one whole input line to the output; false for a line too long to
// be read, whose message is then shown.
bool CopyLine(DataLines& in) {
  std::string line;
  if (NextDataLine(in, line) == LineRead::kTooLong) {
    if (ax.batch) ax.told = TooLongText(in.lineNumber, ax.inputFileName);
    con::WriteLn();
    con::Write("     " + TooLongText(in.lineNumber, ax.inputFileName));
    common::PauseOrKey(kErrorSteps);
    return false;
  }
  OutputLine(line);
  return true;
}

// The header lines, the skip lines dropped, then the lines to read with the
// jump lines dropped after each; false when a line was too long.
bool CopyLines(DataLines& in) {
  for (int i = 0; i < ax.headerLines && !LinesAtEnd(in); ++i)
    if (!CopyLine(in)) return false;
  SkipDataLines(in, ax.skipLines);
  const long lines = ax.linesToRead < 0 ? kAllLines : ax.linesToRead;
  long j = 0;
  while (j < lines && !LinesAtEnd(in)) {
    if (!CopyLine(in)) return false;
    for (int i = 0; i < ax.jumpLines; ++i) {
      SkipDataLines(in, 1);
      ++j;
    }
    ++j;
  }
  return true;
}

}  // namespace

graphing::SetupInput GraphingInput() {
  graphing::SetupInput in;
  in.firstFile = ax.inputFileName;
  in.picker = &ax.graphPicker;
  in.askLines = AskGraphFileLines;
  return in;
}

bool AskGraphFileLines(const std::string& name, graphing::LineAnswers& answers) {
  ax.squareRoot = true;
  if (!ReadDataSetup(name, kGraphing)) return false;
  answers.skipLines = ax.headerLines + ax.skipLines;
  answers.columnCount = ax.columns;
  answers.jumpLines = ax.jumpLines;
  answers.squareRoot = ax.squareRoot;
  answers.linesToRead = ax.linesToRead;
  return true;
}

void GraphingFunction() {
  ax.outputName.clear();
  graphing::graph.input = GraphingInput();
  // The graphing function asks for its own files; count, top and samples
  // are not used by it.
  std::array<double, graphing::kSampleCount> samples{};
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = ax.x[i];
  graphing::ShowGraph(graphing::kDataGraph, 0, 0.0, samples, {});
  EndFunction();
}

void EditFunction() {
  if (!ax.inputFileName.empty()) common::EditFile(ax.inputFileName, kMainWindows);
  TestInputFile();
}

void ExtractionFunction() {
  con::TextBackground(common::kBlack);
  con::TextColor(common::kWhite);
  con::ClrScr();
  ax.squareRoot = false;
  ax.outputName.clear();
  if (ReadDataSetup(ax.inputFileName, kExtraction) &&
      AskOutputName("     Output File Name: ", common::kYellow, true))
    ExtractLines();
  EndFunction();
}

bool ExtractLines() {
  BeginOutput();
  if (!ax.outputOpen) return false;
  dos::TextFile file;
  dos::OpenRead(file, ax.inputFileName);
  DataLines in;
  StartLines(in, file, 0);
  bool written = CopyLines(in);
  if (written) {
    written = FinishOutput();
  } else {
    DiscardOutput();  // no file with part of the lines: the old one stays
  }
  dos::Close(file);
  return written;
}

}  // namespace analysis
