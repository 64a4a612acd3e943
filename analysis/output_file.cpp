#include "analysis/output_file.h"

#include <cerrno>
#include <cstdio>

#include "analysis/questions.h"
#include "analysis/state.h"
#include "common/screen.h"
#include "platform/console.h"
#include "platform/dosfs.h"

namespace analysis {

namespace {

constexpr int kErrorSteps = 5;

void Tell(const std::string& text) {
  if (ax.batch) ax.told = text;
  con::WriteLn();
  con::Write(text);
  common::PauseOrKey(kErrorSteps);
}

// The first failed write of the open output is the one told, with the host
// error the file layer gives for it (host, when the failed call was the
// host's own).
void NoteFailure(int host) {
  if (ax.outputErrno == 0) ax.outputErrno = host != 0 ? host : EIO;
}

}  // namespace

// Only the input file's own name leads to another round. N to the overwrite question or a failed
// trial gives true with ax.outputName still empty, so the caller goes on without a file.
bool AskOutputName(std::string_view prompt, int colour, bool askOverwrite) {
  ax.outputName.clear();
  std::string refusal;
  for (;;) {
    con::ClrScr();
    if (!refusal.empty()) {
      con::TextColor(common::kLightRed);
      con::Write(refusal);
    }
    con::TextColor(colour);
    con::WriteLn();
    con::WriteLn();
    con::Write(prompt);
    std::string name;
    if (!AskName(name)) return false;
    if (name.empty()) return true;
    if (dos::SameHostFile(name, ax.inputFileName)) {
      refusal = "     " + name.substr(0, 40) + " is the input file: name another file";
      continue;
    }
    if (askOverwrite && dos::FileExists(name)) {
      con::Write("     Overwrite existing file? [Y/N]");
      bool yes = false;
      if (!AskYesNo(yes)) return false;
      if (!yes) return true;
    }
    // Whether the file can be made is known before the function computes:
    // the trial file is removed at once, the old file not touched.
    dos::TextFile trial;
    const int rc = dos::CreateReplacement(trial, name);
    if (rc != dos::kOk) {
      Tell("     Output file not created (" + std::string(dos::ErrorText(rc)) + "): going on without it");
      return true;
    }
    dos::DiscardReplacement(trial);
    ax.outputName = name;
    return true;
  }
}

void BeginOutput() {
  ax.outputOpen = false;
  ax.outputErrno = 0;
  if (ax.outputName.empty()) return;
  // Noted before the writing, for FinishOutput's words about the old file.
  ax.outputExisted = dos::FileExists(ax.outputName);
  const int rc = dos::CreateReplacement(ax.output, ax.outputName);
  if (rc != dos::kOk) {
    Tell("     Output file not created (" + std::string(dos::ErrorText(rc)) + "): going on without it");
    return;
  }
  ax.outputOpen = true;
}

void OutputText(std::string_view text) {
  if (!ax.outputOpen) return;
  if (dos::WriteText(ax.output, text) != dos::kOk) NoteFailure(ax.output.hostError);
}

void OutputLine(std::string_view text) {
  if (!ax.outputOpen) return;
  if (dos::WriteLine(ax.output, text) != dos::kOk) NoteFailure(ax.output.hostError);
}

bool FinishOutput() {
  if (!ax.outputOpen) return true;
  ax.outputOpen = false;
  // Flushed here, so that a failure of the last writes has its reason.
  if (ax.output.f != nullptr && std::fflush(ax.output.f) != 0) NoteFailure(errno);
  const int rc = dos::Close(ax.output);  // the replacement takes the old file's place
  if (rc != dos::kOk) NoteFailure(ax.output.hostError);
  if (rc == dos::kOk && ax.outputErrno == 0) return true;
  std::string text = "     " + ax.outputName.substr(0, 30) + " not written (" +
                     WriteFailureReason(ax.outputErrno, rc == dos::kOk ? dos::kDiskWrite : rc) + ")";
  if (ax.outputExisted) text += ": the old file is kept";
  Tell(text);
  return false;
}

void DiscardOutput() {
  if (!ax.outputOpen) return;
  ax.outputOpen = false;
  dos::DiscardReplacement(ax.output);
}

// Host errors without words of their own here, such as the EIO of NoteFailure, fall through to the
// DOS code.
std::string WriteFailureReason(int err, int dosCode) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return "disk full";
    case EFBIG: return "file size limit reached";
    case EROFS: return "disk write-protected";
    default: return std::string(dos::ErrorText(dosCode));
  }
}

}  // namespace analysis
