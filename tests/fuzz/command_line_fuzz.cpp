// The batch forms' command-line reader on any arguments (the input split at
// NUL bytes): it either refuses with a fault that names what it refused, or
// gives back every argument exactly once, as an option of the table (with
// its value when it takes one) or as an operand, in their order, within the
// table's counts and the operand limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/command_line.h"

namespace {

constexpr common::OptionRule kTable[] = {
    {"--steps", true}, {"--seed", true}, {"--partial", false}, {"--file", true, 4}, {"--grid", false, 2}};
constexpr size_t kMostOperands = 2;

int MostOf(const std::string& name) {
  for (const auto& rule : kTable)
    if (rule.name == name) return rule.most;
  return -1;
}

bool TakesValue(const std::string& name) {
  for (const auto& rule : kTable)
    if (rule.name == name) return rule.takesValue;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  common::CommandLine line;
  std::string fault;
  if (!common::ReadCommandLine(args, kTable, kMostOperands, "covrun", line, fault)) {
    if (fault.empty()) std::abort();
    return 0;
  }
  // Every argument once, in order: the options with their values, the operands.
  std::vector<std::string> again;
  size_t operand = 0, option = 0;
  size_t i = 0;
  while (i < args.size()) {
    if (option < line.options.size() && args[i] == line.options[option].name) {
      again.push_back(args[i++]);
      if (TakesValue(line.options[option].name)) {
        if (i >= args.size() || args[i] != line.options[option].value) std::abort();
        again.push_back(args[i++]);
      } else if (!line.options[option].value.empty()) {
        std::abort();
      }
      ++option;
    } else if (operand < line.operands.size() && args[i] == line.operands[operand]) {
      again.push_back(args[i++]);
      ++operand;
    } else {
      std::abort();  // an argument neither an option nor an operand
    }
  }
  if (again != args || option != line.options.size() || operand != line.operands.size()) std::abort();
  if (line.operands.size() > kMostOperands) std::abort();
  for (const auto& given : line.options) {
    const int most = MostOf(given.name);
    if (most < 0) std::abort();  // not an option of the table
    int count = 0;
    for (const auto& other : line.options) count += other.name == given.name;
    if (count > most) std::abort();
  }
  return 0;
}
