/*
 * Checks a page's file destination against the files that the graph and the suite depend on.
 * PageRefusal makes the comparisons in turn and returns the reason of the first match, so a file
 * that is both data and output is reported as data; the helpers build the DOS names it compares.
 */
#include "graphing/print_guard.h"

#include <string_view>

#include "platform/dosfs.h"
#include "platform/process.h"

namespace graphing {

namespace {

// The programs of the suite, as the front end starts them.
constexpr std::string_view kSuitePrograms[] = {"ESTIMO", "STEADYX", "PHIQGEN", "ANALYX", "COVRUN"};

// A name in a directory given as a DOS name, with or without its final
// separator.
std::string InDirectory(std::string dir, std::string_view name) {
  // One final separator is dropped before one is added: "C:\" and "C:" both give "C:\ESTIMO".
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir + "\\" + std::string(name);
}

bool IsSuiteProgram(const std::string& target, const std::string& dir) {
  for (std::string_view program : kSuitePrograms) {
    const std::string name = InDirectory(dir, program);
    if (dos::SameHostFile(target, name) || dos::SameHostFile(target, name + ".EXE")) return true;
  }
  return false;
}

}  // namespace

std::string PageRefusal(const prn::Destination& d, const GraphFiles& files, const std::string& printerFiles) {
  if (d.kind != prn::Destination::Kind::File) return {};
  const std::string& target = d.target;
  // An empty name stands for no file and is skipped before the file layer is asked.
  for (const std::string& name : files.data)
    if (!name.empty() && dos::SameHostFile(target, name)) return "it is a data file of this graph";
  if (!files.output.empty() && dos::SameHostFile(target, files.output))
    return "it is the output table of this graph";
  for (std::string_view own : {"PRINTER.CFG", "DEFFONT.GLF"})
    if (dos::SameHostFile(target, InDirectory(printerFiles, own))) return "it is " + std::string(own);
  // The running program is compared by its own path, so it is matched even under a name that is
  // not in kSuitePrograms.
  if (dos::SameHostFile(target, proc::OwnPath()) || IsSuiteProgram(target, proc::ProgramDirectory()) ||
      IsSuiteProgram(target, printerFiles))
    return "it is a program of the suite";
  return {};
}

}  // namespace graphing
