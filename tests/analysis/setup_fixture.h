// The graphing function on the headless console for the tests: a temporary
// folder made current, ANALYX's record reset with an input file, and key
// scripts for the data reader's questions and the setup screen's keys.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analysis/extraction.h"
#include "analysis/state.h"
#include "graphing/layer.h"
#include "graphing/setup_files.h"
#include "graphing/setup_screen.h"
#include "graphing/state.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/key_codes.h"
#include "support/temp_dir.h"

namespace graphing::testing_setup {

namespace hl = con::headless;
namespace key = con::key;

// One numeric answer ("" for Enter alone).
inline hl::Script Answer(std::string_view text) { return hl::Text(text) + hl::Keys({key::kEnter}); }
// The data reader's three line questions and its square-root question.
inline hl::Script Reader(std::string_view skip = "", std::string_view read = "", std::string_view jump = "",
                         bool squareRoot = false) {
  return Answer(skip) + Answer(read) + Answer(jump) + (squareRoot ? hl::Text("r") : hl::Keys({key::kEnter}));
}
inline hl::Script Down() { return hl::Ext(key::kDown); }
inline hl::Script Up() { return hl::Ext(key::kUp); }
// Down to an unopened file, Y, a typed name and the reader's questions.
inline hl::Script OpenByName(std::string_view name, const hl::Script& reader = Reader()) {
  return Down() + hl::Text("y") + hl::Text(name) + hl::Keys({key::kEnter}) + reader;
}
// Keys that arrive after a pause that a waiting key would cut short.
inline hl::Script Later(hl::Script keys) { return hl::AtTime(100000000, std::move(keys)); }

// Three-column data with a header line: line i holds i, 10 i and 100 i.
inline std::string ThreeColumns(int lines) {
  std::string s = "T X V\r\n";
  for (int i = 1; i <= lines; ++i)
    s += std::to_string(i) + " " + std::to_string(10 * i) + " " + std::to_string(100 * i) + "\r\n";
  return s;
}

class SetupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    analysis::ResetAnalyx();
    graph.setup = GraphSetup{};
    ResetDrawingLayer();
  }
  void TearDown() override { ReleaseSeries(graph.setup); }
  // StartGraphing on the input file with the keys, then the setup screen
  // until it returns; false when the script ran out first.
  bool Start(const std::string& input, const hl::Script& keys) {
    analysis::ax.inputFileName = input;
    graph.input = analysis::GraphingInput();
    hl::Start(keys);
    try {
      StartGraphing();
      RunSetupScreen();
    } catch (const hl::ScriptEnded&) {
      return false;
    }
    return true;
  }
  // The setup screen again with more keys.
  bool More(const hl::Script& keys) {
    hl::Feed(keys);
    try {
      RunSetupScreen();
    } catch (const hl::ScriptEnded&) {
      return false;
    }
    return true;
  }
  static GraphSetup& G() { return graph.setup; }
  static GraphFile& F(int k) { return graph.setup.files[k]; }
  // The left panel's row y (30 columns) and the right panel's (50).
  static std::string Left(int y) { return hl::Text(1, y, 30); }
  static std::string Right(int y) { return hl::Text(31, y, 50); }
  static std::string Padded(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
  }

  testsupport::TempDir dir_;
};

}  // namespace graphing::testing_setup
