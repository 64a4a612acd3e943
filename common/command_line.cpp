// The one command-line reader of the batch forms.
#include "common/command_line.h"

#include <cctype>
#include <string>

namespace common {

namespace {

// An argument written as an option: "--name", or a misspelt "-name" (a
// negative number is an operand).
bool LooksLikeOption(const std::string& a) {
  // "-5" and "-.5" are operands, and so is a lone "-"; "--5" counts as an option. The cast is
  // needed because isdigit is undefined for negative char values.
  return a.size() > 1 && a[0] == '-' && !std::isdigit(static_cast<unsigned char>(a[1])) && a[1] != '.';
}

const OptionRule* Find(std::span<const OptionRule> table, std::string_view name) {
  for (const OptionRule& rule : table)
    if (rule.name == name) return &rule;
  // Names match only in full, so a shortened option is refused as not understood.
  return nullptr;
}

std::string NotUnderstood(const std::string& argument, std::string_view program) {
  return "\"" + argument + "\" is not understood (" + std::string(program) + " --help lists the forms)";
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  for (const Given& g : options)
    if (g.name == name) return true;
  return false;
}

std::vector<std::string> CommandLine::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const Given& g : options)
    if (g.name == name) values.push_back(g.value);
  return values;
}

std::string CommandLine::Value(std::string_view name) const {
  for (const Given& g : options)
    if (g.name == name) return g.value;
  // "" also comes back for an option without a value or one given an empty value; Has tells these
  // apart from an absent option.
  return {};
}

bool ReadCommandLine(std::span<const std::string> args, std::span<const OptionRule> table, size_t maxOperands,
                     std::string_view program, CommandLine& line, std::string& fault) {
  // A line used before keeps nothing of its old contents. After a fault it holds what was read up
  // to that point.
  line = CommandLine{};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!LooksLikeOption(a)) {
      if (line.operands.size() >= maxOperands) {
        fault = NotUnderstood(a, program);
        return false;
      }
      line.operands.push_back(a);
      continue;
    }
    const OptionRule* rule = Find(table, a);
    if (rule == nullptr) {
      fault = NotUnderstood(a, program);
      return false;
    }
    // The count is taken before this one is added: with most 4, the fifth finds given = 4 and is
    // reported as 5 times.
    if (const size_t given = line.Values(a).size(); given >= static_cast<size_t>(rule->most)) {
      fault = rule->most == 1 ? a + " is given twice: give each option once"
                              : a + " is given " + std::to_string(given + 1) + " times: at most " +
                                    std::to_string(rule->most);
      return false;
    }
    if (rule->takesValue && i + 1 >= args.size()) {
      fault = a + " needs a value";
      return false;
    }
    // ++i steps over the value so that the loop does not read it again as an operand or option;
    // the test above guarantees that it exists.
    line.options.push_back({a, rule->takesValue ? args[++i] : std::string()});
  }
  return true;
}

}  // namespace common
