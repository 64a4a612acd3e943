// The batch forms' output: standard output and error, result files written
// without a dialogue, the handlers of a program without a terminal.
#include "common/batch_output.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/numtext.h"
#include "platform/process.h"

namespace common {

void BatchSay(std::string_view program, std::string_view text) {
  std::fputs((std::string(program) + ": " + std::string(text) + "\n").c_str(), stderr);
  std::fflush(stderr);
}

void BatchPrint(std::string_view cp437Text) {
  // Standard output is not flushed here, unlike standard error in BatchSay, so when both go to one
  // redirected file their lines may land in another order than they were written.
  std::fputs((cp437::ToUtf8(std::string(cp437Text)) + "\n").c_str(), stdout);
}

void InstallBatchHandlers() { proc::InstallBatchSignalHandlers(); }

int StartBatchForm(std::span<const std::string> args, const std::string& help) {
  // The empty test must come first, since args[0] of an empty span is undefined. Only the first
  // argument is looked at: a later --help goes through the option table like any other option.
  if (args.empty() || args[0] == "--help") {
    std::fputs(help.c_str(), stdout);
    return 0;
  }
  InstallBatchHandlers();
  return -1;
}

bool ReadBatchOptions(std::span<const std::string> args, std::span<const OptionRule> table, size_t maxOperands,
                      std::string_view program, CommandLine& line) {
  std::string fault;
  // Taking subspan(1) of an empty span would be undefined, hence the offset 0 there.
  if (ReadCommandLine(args.subspan(args.empty() ? 0 : 1), table, maxOperands, program, line, fault)) return true;
  // ReadCommandLine leaves its fault without a full stop. It also needs the name in small letters
  // for its "--help" hint, so the capitals are made only here.
  BatchSay(ascii::Upper(program), fault + ".");
  return false;
}

void StartBatchRun(const std::string& program, const std::string& parameterFile) {
  dos::TextFile probe;
  // The file is opened just to test it, and before proc::Init, so that a bad name ends the run
  // before the command line is replaced.
  dos::CheckIo(dos::OpenRead(probe, parameterFile), parameterFile);
  dos::Close(probe);
  // argv takes writable char pointers, so the const names are copied. The count 2 leaves out the
  // closing null pointer.
  std::string prog = program, prm = parameterFile;
  char* argv[] = {prog.data(), prm.data(), nullptr};
  proc::Init(2, argv);
}

std::vector<std::string> BatchEntries(const std::vector<IndexedValue>& elements) {
  std::vector<std::string> entries;
  entries.reserve(elements.size());
  for (const IndexedValue& e : elements)
    entries.push_back("[" + num::IntText(e.i, 2) + ":" + num::IntText(e.j, 2) + "]" + num::FileNumber(e.value));
  return entries;
}

std::vector<std::string> MatrixResultLines(std::string_view header, const std::vector<IndexedValue>& elements) {
  std::vector<std::string> lines{std::string(header)};
  lines.reserve(elements.size() + 1);
  for (const IndexedValue& e : elements) lines.push_back(ValueLine(e.value, e.i, e.j));
  return lines;
}

int WriteBatchFile(const std::string& name, const std::vector<std::string>& lines, std::string& fault) {
  dos::TextFile out;
  int rc = dos::CreateReplacement(out, name);
  if (rc != dos::kOk) {
    fault = "The file " + dos::FullPath(name) + " cannot be created (" + dos::CreateFailureReason(name, rc, out.hostError) + ")";
    return rc;
  }
  // The first failed write ends the loop, and its rc then decides between Close and
  // DiscardReplacement.
  for (const std::string& line : lines)
    if ((rc = dos::WriteLine(out, line)) != dos::kOk) break;
  if (rc == dos::kOk) {
    // Close can fail too, so its result replaces rc: the file counts as written only after it
    // succeeds.
    rc = dos::Close(out);
  } else {
    dos::DiscardReplacement(out);
  }
  if (rc == dos::kOk) return rc;
  fault = "The file " + dos::FullPath(name) + " could not be written (" + std::string(dos::ErrorText(rc)) +
          "); an old file of that name is kept as it was";
  // The sentence carries the actual error, while the caller gets kDiskWrite for every failure
  // after creation.
  return dos::kDiskWrite;
}

std::string OutputConflict(std::span<const std::string> outputs, std::span<const std::string_view> options,
                           std::span<const std::string> runFiles) {
  for (size_t k = 0; k < outputs.size(); ++k) {
    if (outputs[k].empty()) continue;
    const std::string option(k < options.size() ? options[k] : std::string_view());
    for (const std::string& file : runFiles)
      if (!file.empty() && dos::SameHostFile(outputs[k], file))
        return option + " " + outputs[k] + ": that is a file of this run (" + file + "); nothing is written";
    // Looking only at earlier outputs meets each pair once. With outputs Q.DAT, "", Q.DAT the
    // fault arises at k = 2, e = 0, and names the third option first.
    for (size_t e = 0; e < k; ++e)
      if (!outputs[e].empty() && dos::SameHostFile(outputs[k], outputs[e]))
        return option + " " + outputs[k] + " is the same file as " + std::string(options[e]) + " " + outputs[e] +
               "; nothing is written";
  }
  return {};
}

}  // namespace common
