/*
 * Puts the shared console entry routines behind one convention for the dialogues: the answer comes
 * back through a reference, and false means Escape.
 */
#include "analysis/questions.h"

#include "common/limits.h"
#include "common/line_entry.h"
#include "common/numentry.h"
#include "platform/console.h"
#include "platform/real48.h"

namespace analysis {

namespace {

constexpr int kNumberChars = 10;

}  // namespace

bool AskNumber(std::string_view prompt, bool required, double& answer) {
  con::Write(prompt);
  // The entry works on a copy, so answer stays unchanged on Escape.
  num::Real48 value = answer;
  if (!common::EnterNumberOrEscape(kNumberChars, required, value)) return false;
  answer = value;
  return true;
}

bool AskName(std::string& name) { return common::ReadLineOrEscape(common::kMaxNameLength, name); }

bool AskYesNo(bool& yes) { return common::ReadYesNoOrEscape(yes); }

}  // namespace analysis
