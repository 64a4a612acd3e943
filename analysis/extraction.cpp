#include "analysis/extraction.h"

#include <array>
#include <string>

#include "analysis/menu.h"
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

// Copies one input line, cut to 80 characters, to the output.
void CopyLine(dos::TextFile& in) { OutputLine(dos::ReadLine(in, kLineLength)); }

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
  ReadDataSetup(name, kGraphing);
  answers.skipLines = ax.headerLines + ax.skipLines;
  answers.columnCount = ax.columns;
  answers.jumpLines = ax.jumpLines;
  answers.squareRoot = ax.squareRoot;
  answers.linesToRead = ax.linesToRead;
  return true;
}

void GraphingFunction() {
  ax.outputOpen = false;
  graphing::graph.input = GraphingInput();
  // The graphing function asks for its own files; count, top and samples
  // are not used by it.
  std::array<double, graphing::kSampleCount> samples{};
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = ax.x[i];
  graphing::ShowGraph(graphing::kDataGraph, 0, 0.0, samples);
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
  ReadDataSetup(ax.inputFileName, kExtraction);
  dos::TextFile in;
  dos::OpenRead(in, ax.inputFileName);
  con::ClrScr();
  con::TextColor(common::kYellow);
  con::WriteLn();
  con::WriteLn();
  con::Write("     Output File Name: ");
  const std::string name = con::ReadLine(kMaxText);
  bool write = !name.empty();
  if (write) {
    dos::TextFile probe;
    if (dos::OpenRead(probe, name) == dos::kOk) {
      dos::Close(probe);
      con::Write("     Overwrite existing file? [Y/N]");
      write = common::ReadYesNo();
    }
  }
  ax.outputOpen = false;
  if (write) {
    OpenOutputFile(name);
    if (ax.outputOpen) {
      for (int i = 0; i < ax.headerLines && !dos::Eof(in); ++i) CopyLine(in);
      for (int i = 0; i < ax.skipLines && !dos::Eof(in); ++i) dos::SkipLine(in);
      const long lines = ax.linesToRead < 0 ? kAllLines : ax.linesToRead;
      long j = 0;
      while (j < lines && !dos::Eof(in)) {
        CopyLine(in);
        for (int i = 0; i < ax.jumpLines; ++i) {
          dos::SkipLine(in);
          ++j;
        }
        ++j;
      }
    }
  }
  dos::Close(in);
  EndFunction();
}

}  // namespace analysis
