// A processor run as a whole on the headless console: the command line set,
// the key script started (with an optional delay hook, so that a test can
// read the screen while a message waits), standard error captured, and the
// program's own ways of ending turned into a result.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/process.h"

namespace testsupport {

// Runs program() as `name parameterFile`: its exit code (con::EndProgram), or
// -1 when it still waited for a key at the end of the script. What it wrote
// to standard error goes to err when given.
template <typename Program>
int RunProcessor(Program program, const std::string& name, const std::string& parameterFile,
                 const con::headless::Script& keys, std::string* err = nullptr,
                 const con::headless::DelayHook& onDelay = {}) {
  std::string prog = name;
  std::string prm = parameterFile;
  std::vector<char*> argv = {prog.data(), prm.data(), nullptr};
  proc::Init(2, argv.data());
  con::headless::Start(keys);
  if (onDelay) con::headless::OnDelay(onDelay);
  ::testing::internal::CaptureStderr();
  int code = -1;
  try {
    program();
  } catch (const con::ProgramEnd& end) {
    code = end.code;
  } catch (const con::headless::ScriptEnded&) {
    code = -1;
  }
  std::string e = ::testing::internal::GetCapturedStderr();
  if (err) *err = e;
  return code;
}

}  // namespace testsupport
