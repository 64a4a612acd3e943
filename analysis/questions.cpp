/*
 * Asks the dialogue questions on the console and passes Escape up as false. AskWholeNumber repeats
 * AskNumber until the answer is whole and in range, while names and Y/N keys go straight to the
 * shared line entry. The number parameters carry the default in and the answer out.
 */
#include "analysis/questions.h"

#include <cmath>
#include <limits>

#include "common/limits.h"
#include "common/line_entry.h"
#include "common/numentry.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/real48.h"

namespace analysis {

namespace {

constexpr int kNumberChars = 10;

}  // namespace

bool AskNumber(std::string_view prompt, bool required, double& answer) {
  con::Write(prompt);
  num::Real48 value = answer;
  if (!common::EnterNumberOrEscape(kNumberChars, required, value)) return false;
  answer = value;
  return true;
}

bool AskWholeNumber(std::string_view prompt, long high, std::string_view refusal, long& value) {
  for (;;) {
    double answer = static_cast<double>(value);
    if (!AskNumber(prompt, false, answer)) return false;
    // Equality with the floor refuses fractions and NaN, and both bounds come before the cast.
    // Negative whole numbers pass, so the caller must handle them.
    if (answer == std::floor(answer) && answer <= static_cast<double>(high) &&
        answer >= static_cast<double>(std::numeric_limits<long>::min())) {
      value = static_cast<long>(answer);
      return true;
    }
    con::WriteLn();
    con::TextColor(common::kLightRed);
    con::Write(refusal);
    con::TextColor(common::kWhite);
    con::WriteLn();
  }
}

bool AskName(std::string& name) { return common::ReadLineOrEscape(common::kMaxNameLength, name); }

bool AskYesNo(bool& yes) { return common::ReadYesNoOrEscape(yes); }

}  // namespace analysis
