// A whole ANALYX run on the headless console for the tests: a temporary
// directory made current, the program started with or without "EXEC" and a
// key script, and helpers to build the scripts of the menu and the reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analysis/program.h"
#include "analysis/state.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace analysis::testing {

namespace hl = con::headless;
using con::key::kCtrlEnter, con::key::kEnter, con::key::kEscape;

// The result of one run: the exit code, or -1 when the script ran out while
// the program waited for a key (the screen then stays as it was).
struct RunResult {
  int code = -1;
  bool scriptEnded = false;
};

class AnalyxRun : public ::testing::Test {
 protected:
  RunResult Run(const hl::Script& keys, const std::string& arg1 = "EXEC", hl::DelayHook onDelay = {}) {
    arg0_ = dir_.Path("analyx");
    arg1_ = arg1;
    char* argv[] = {arg0_.data(), arg1_.data(), nullptr};
    proc::Init(arg1.empty() ? 1 : 2, argv);
    hl::Start(keys);
    if (onDelay) hl::OnDelay(std::move(onDelay));
    RunResult r;
    try {
      RunAnalyx();
    } catch (const con::ProgramEnd& end) {
      r.code = end.code;
    } catch (const hl::ScriptEnded&) {
      r.scriptEnded = true;
    }
    return r;
  }
  // Run with "EXEC", seen set when the text was on the screen at the start
  // of some pause (a message that stays for a while).
  RunResult RunSeeing(const hl::Script& keys, const std::string& text, bool& seen) {
    seen = false;
    return Run(keys, "EXEC", [&seen, text](int64_t, int) { seen = seen || OnScreen(text); });
  }
  // Keys that type a name into the menu's field and end it with Enter.
  static hl::Script Name(std::string_view name) { return hl::Text(name) + hl::Keys({kEnter}); }
  // One answer to a numeric question ("" for Enter alone).
  static hl::Script Answer(std::string_view text) { return hl::Text(text) + hl::Keys({kEnter}); }
  // The three line questions with their defaults.
  static hl::Script DefaultLines() { return hl::Keys({kEnter, kEnter, kEnter}); }
  // Keys that arrive after the waiting keys were dropped (the choice panels
  // drop type-ahead), at a time no run of these tests reaches before.
  static hl::Script Later(hl::Script keys) { return hl::AtTime(100000000, std::move(keys)); }
  // True when some row of the screen holds the text.
  static bool OnScreen(std::string_view text) {
    for (int y = 1; y <= 25; ++y)
      if (hl::Row(y).find(text) != std::string::npos) return true;
    return false;
  }

  testsupport::TempDir dir_;
  std::string arg0_, arg1_;
};

}  // namespace analysis::testing
