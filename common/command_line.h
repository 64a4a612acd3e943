// The command-line reading of the programs' batch forms, one routine for
// all: each form gives a table of its options (the name, whether it takes a
// value), and the arguments are read against it. An option not in the
// table, an option given more often than it may be (twice, for most), an option without its value and more
// operands than the form takes are refused, each with a line naming the
// option; the caller ends with common::exit_code::kCannotServe.
//
// An option's value is the next argument, whatever it holds (a negative
// number included); "--name=value" is not a form of the suite. An argument
// that starts with "-" and a letter is taken as an option (a misspelt "-steps"
// is refused by its name); every other argument is an operand, in its order.
//
// Pure: any thread may call these.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct OptionRule {
  std::string_view name;  // with its "--"
  bool takesValue;
  int most = 1;  // how many times it may be given (a graph's --file: once per file)
};

struct CommandLine {
  struct Given {
    std::string name, value;
  };
  std::vector<Given> options;         // in the order given
  std::vector<std::string> operands;  // in the order given

  bool Has(std::string_view name) const;
  // The value of an option given (its first), or "" when it was not.
  std::string Value(std::string_view name) const;
  // Every value of an option, in the order given.
  std::vector<std::string> Values(std::string_view name) const;
};

// Reads args (the form's own word, such as "--batch", already taken off)
// against the table; at most maxOperands operands. program names the
// program's --help in the faults ("covrun"). False with the fault (no full
// stop) when the arguments cannot serve:
//   "--frobnicate" is not understood (covrun --help lists the forms)
//   --steps needs a value
//   --runs is given twice: give each option once
//   --file is given 5 times: at most 4                         (an option of most 4)
//   "B.PRM" is not understood (covrun --help lists the forms)   (one operand too many)
bool ReadCommandLine(std::span<const std::string> args, std::span<const OptionRule> table, size_t maxOperands,
                     std::string_view program, CommandLine& line, std::string& fault);

}  // namespace common
