// The one command-line reader of the batch forms, and the suite's exit code
// table that every --help quotes.
#include "common/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "platform/dosfs.h"

namespace {

using common::CommandLine;
using common::OptionRule;

// The bool says whether an option takes the next argument as its value. The third number is how
// often it may be given; the two rules that leave it out are refused at their second use.
constexpr OptionRule kTable[] = {{"--steps", true}, {"--partial", false}, {"--file", true, 4}};

// The operand limit defaults to one, the parameter file of most cases here. The name "covrun" is
// passed in because the refusals quote it.
bool Read(const std::vector<std::string>& args, CommandLine& line, std::string& fault, size_t operands = 1) {
  return common::ReadCommandLine(args, kTable, operands, "covrun", line, fault);
}

TEST(CommandLine, OptionsAndOperandsInTheirOrder) {
  CommandLine line;
  std::string fault;
  // Traced: "--file" takes A.DAT, RUN.PRM is left as the operand, "--steps" takes -5, "--partial"
  // takes nothing, and the second "--file" takes "--B", which is therefore not looked up as an
  // option.
  ASSERT_TRUE(Read({"--file", "A.DAT", "RUN.PRM", "--steps", "-5", "--partial", "--file", "--B"}, line, fault)) << fault;
  EXPECT_EQ(line.operands, std::vector<std::string>{"RUN.PRM"});
  EXPECT_TRUE(line.Has("--partial"));
  // A value is the next argument whatever it holds: a negative number, a name starting "--".
  EXPECT_EQ(line.Value("--steps"), "-5");
  EXPECT_EQ(line.Values("--file"), (std::vector<std::string>{"A.DAT", "--B"}));
  // Of several values, Value gives the first.
  EXPECT_EQ(line.Value("--file"), "A.DAT");
  // An option that was not given, even one outside the table, reads as absent with an empty value.
  EXPECT_FALSE(line.Has("--runs"));
  EXPECT_EQ(line.Value("--runs"), "");
  // The same line object is read into again, so the reader must empty it first.
  EXPECT_TRUE(Read({}, line, fault));
  EXPECT_TRUE(line.options.empty() && line.operands.empty()) << "a line read before is not kept";
}

TEST(CommandLine, EveryRefusalNamesTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string fault;
  };
  // The full text is compared, so a change of wording must be made here too. "-steps" would fit
  // within the limit of one operand; it is refused for its leading dash. A second operand gets the
  // same words as an unknown option.
  const Case cases[] = {
      {{"--frobnicate", "RUN.PRM"}, "\"--frobnicate\" is not understood (covrun --help lists the forms)"},
      {{"RUN.PRM", "--steps"}, "--steps needs a value"},
      {{"--steps", "5", "--steps", "6", "RUN.PRM"}, "--steps is given twice: give each option once"},
      {{"--partial", "--partial", "RUN.PRM"}, "--partial is given twice: give each option once"},
      {{"RUN.PRM", "OTHER.PRM"}, "\"OTHER.PRM\" is not understood (covrun --help lists the forms)"},
      {{"--file", "1", "--file", "2", "--file", "3", "--file", "4", "--file", "5"}, "--file is given 5 times: at most 4"},
      {{"-steps", "5"}, "\"-steps\" is not understood (covrun --help lists the forms)"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string fault;
    EXPECT_FALSE(Read(c.args, line, fault)) << c.fault;
    EXPECT_EQ(fault, c.fault);
  }
}

TEST(CommandLine, AFormOfManyOperandsTakesThemAll) {
  CommandLine line;
  std::string fault;
  // The cast gives the largest size_t, in effect no limit, and an option may stand between the
  // operands.
  ASSERT_TRUE(Read({"OUT.ENS", "A.ENS", "--partial", "B.ENS"}, line, fault, static_cast<size_t>(-1))) << fault;
  EXPECT_EQ(line.operands, (std::vector<std::string>{"OUT.ENS", "A.ENS", "B.ENS"}));
}

TEST(ExitCodes, OneTableWhoseFileFaultsAreTheFileLayersNumbers) {
  namespace ec = common::exit_code;
  EXPECT_EQ(ec::kFileNotFound, dos::kFileNotFound);
  EXPECT_EQ(ec::kPathNotFound, dos::kPathNotFound);
  EXPECT_EQ(ec::kAccessDenied, dos::kAccessDenied);
  EXPECT_EQ(ec::kWriteFailed, dos::kDiskWrite);
  EXPECT_EQ(ec::kCannotServe, dos::kInvalidNumber);
  std::set<int> codes;
  int last = -1;
  for (const ec::ExitCodeLine& line : ec::ExitCodeTable()) {
    // Starting from -1 lets code 0 pass. The strict comparison also catches a code listed twice,
    // which the set would hide.
    EXPECT_GT(line.code, last) << "in the order of their numbers";
    last = line.code;
    EXPECT_FALSE(line.meaning.empty());
    codes.insert(line.code);
  }
  // The set is exact: a code added to the table must be added here.
  EXPECT_EQ(codes, (std::set<int>{0, 1, 2, 3, 5, 101, 106, 130, 203}));
  EXPECT_EQ(ec::kOutOfMemory, proc::kOutOfMemoryCode) << "the code the memory fault ends with";
  const std::string help = ec::ExitCodeHelp({0, 106, 42});
  EXPECT_EQ(help.rfind("Exit codes:\n", 0), 0u) << help;
  // The leading line feed ties the match to a line start, and the number is right-aligned in five
  // columns.
  EXPECT_NE(help.find("\n    0  done\n"), std::string::npos) << help;
  EXPECT_NE(help.find("\n  106  a parameter file, data file or command line that cannot serve\n"), std::string::npos)
      << help;
  EXPECT_EQ(help.find(" 42 "), std::string::npos) << "a code not in the table is left out";
  EXPECT_EQ(help.find("101"), std::string::npos) << "only the codes asked for";
}

}  // namespace
